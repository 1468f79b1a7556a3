/*
 * Adds a small turn to the object's rotation every frame, in proportion to the frame's length.
 */
#include "effects/RingRotate.h"

#include "platform/Time.h"
#include "platform/scene/Transform.h"

namespace orbit {
namespace {

constexpr float kDegreesPerSecond = 50.0f;

} // namespace

void RingRotate::Update() {
    Transform& t = transform();
    // The axis is read afresh each frame, so it follows the object's tilt.
    t.rotateInPlace(Quaternion::AngleAxis(time().deltaTime() * kDegreesPerSecond, t.forward()));
}

void RingRotate::Describe(TypeBuilder<RingRotate>&) {}
ORBIT_REGISTER_COMPONENT(RingRotate);

} // namespace orbit
