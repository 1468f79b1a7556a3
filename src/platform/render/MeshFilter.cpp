/*
 * Registers MeshFilter as a component whose described field is "mesh".
 */
#include "platform/render/MeshFilter.h"

namespace orbit {

void MeshFilter::Describe(TypeBuilder<MeshFilter>& type) {
    type.field("mesh", &MeshFilter::mesh_);
}
ORBIT_REGISTER_COMPONENT(MeshFilter);

} // namespace orbit
