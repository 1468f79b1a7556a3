#pragma once
/// Draws the mesh of the MeshFilter on the same object with the renderer's materials.

#include "platform/render/Renderer.h"
#include "platform/scene/Reflection.h"

namespace orbit {

class MeshRenderer : public Renderer {
public:
    /// The MeshFilter's shared mesh, or nullptr when the object has no filter or the filter no mesh.
    std::shared_ptr<Mesh> drawnMesh() const override;

    static void Describe(TypeBuilder<MeshRenderer>& type);
};

} // namespace orbit
