/*
 * Re-aims the object each frame; while the target reference resolves to nothing, the last rotation
 * stays.
 */
#include "effects/Look.h"

#include "platform/scene/Transform.h"

namespace orbit {

void Look::Update() {
    if (const Transform* facing = target.get()) {
        transform().lookAt(facing->position(), Vector3::Up());
    }
}

void Look::Describe(TypeBuilder<Look>& type) {
    type.field("target", &Look::target);
}
ORBIT_REGISTER_COMPONENT(Look);

} // namespace orbit
