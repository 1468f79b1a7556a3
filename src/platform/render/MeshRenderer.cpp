/*
 * Looks up the mesh to draw on each call from the MeshFilter beside the renderer, and describes
 * the materials field for reflection.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/MeshFilter.h"

namespace orbit {

std::shared_ptr<Mesh> MeshRenderer::drawnMesh() const {
    const MeshFilter* filter = getComponent<MeshFilter>();
    return filter != nullptr ? filter->sharedMesh() : nullptr;
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
    type.field("materials", &MeshRenderer::materials);
}
ORBIT_REGISTER_COMPONENT(MeshRenderer);

} // namespace orbit
