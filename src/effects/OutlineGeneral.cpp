/*
 * Forwards each frame to the shared outline code and registers its fields.
 */
#include "effects/OutlineGeneral.h"

namespace orbit {

void OutlineGeneral::Update() {
    applyPendingUpdate();
}

void OutlineGeneral::Describe(TypeBuilder<OutlineGeneral>& type) {
    describeShared(type);
}
ORBIT_REGISTER_COMPONENT(OutlineGeneral);

} // namespace orbit
