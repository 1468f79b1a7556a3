/*
 * Binds the names "mesh" and "materials" to the component's own mesh and the inherited list.
 */
#include "platform/render/SkinnedMeshRenderer.h"

namespace orbit {

void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& type) {
    type.field("mesh", &SkinnedMeshRenderer::mesh_).field("materials", &SkinnedMeshRenderer::materials);
}
ORBIT_REGISTER_COMPONENT(SkinnedMeshRenderer);

} // namespace orbit
