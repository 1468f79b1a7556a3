#pragma once
/// Holds the mesh that the MeshRenderer on the same object draws. Scene files name the mesh
/// ("mesh": "Cube"); the mesh is shared with every other filter naming it.

#include "platform/render/Mesh.h"
#include "platform/scene/Reflection.h"

#include <memory>

namespace orbit {

class MeshFilter : public Behaviour {
public:
    /// The shared mesh (changes to it show on every object drawing it), or nullptr.
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    /// Draws another mesh (nullptr: nothing).
    void setSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    static void Describe(TypeBuilder<MeshFilter>& type);

private:
    std::shared_ptr<Mesh> mesh_;
};

} // namespace orbit
