/*
 * Eases the camera towards a point beside the target, and does nothing once the target is gone.
 */
#include "run/CamFollow.h"

#include "platform/Mathf.h"

namespace orbit {

void CamFollow::Update() {
    GameObject* followed = target.get();
    if (followed == nullptr) {
        return;
    }
    const Vector3 targetPosition = followed->transform().position();
    const Vector3 desired = targetPosition + offset;
    const Vector3 current = transform().position();
    // At 0.125 a gap of 8 units shrinks to 7 in one frame. The clamp prevents overshooting, and
    // aiming afterwards uses the new position.
    transform().setPosition(current + (desired - current) * Mathf::Clamp01(smoothSpeed));
    transform().lookAt(targetPosition);
}

void CamFollow::Describe(TypeBuilder<CamFollow>& type) {
    type.field("target", &CamFollow::target)
        .field("smoothSpeed", &CamFollow::smoothSpeed)
        .field("offset", &CamFollow::offset);
}
ORBIT_REGISTER_COMPONENT(CamFollow);

} // namespace orbit
