#pragma once
/// A renderer that holds its own mesh instead of reading a MeshFilter (meshes bent by bones in an
/// editor; here drawn in their rest shape).

#include "platform/render/Renderer.h"
#include "platform/scene/Reflection.h"

namespace orbit {

class SkinnedMeshRenderer : public Renderer {
public:
    /// The shared mesh, or nullptr.
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    /// Draws another mesh (nullptr: nothing).
    void setSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    std::shared_ptr<Mesh> drawnMesh() const override { return mesh_; }

    static void Describe(TypeBuilder<SkinnedMeshRenderer>& type);

private:
    std::shared_ptr<Mesh> mesh_;
};

} // namespace orbit
