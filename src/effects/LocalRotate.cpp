/*
 * Turns the object a little each frame, scaled by frame time so the speed holds at any frame rate.
 */
#include "effects/LocalRotate.h"

#include "platform/Time.h"
#include "platform/scene/Transform.h"

namespace orbit {
namespace {

constexpr float kDegreesPerSecond = 15.0f;

} // namespace

void LocalRotate::Update() {
    Transform& t = transform();
    // A frame of 0.02 s turns it 0.3 degrees.
    t.rotateInPlace(Quaternion::AngleAxis(time().deltaTime() * kDegreesPerSecond, t.up()));
}

void LocalRotate::Describe(TypeBuilder<LocalRotate>&) {}
ORBIT_REGISTER_COMPONENT(LocalRotate);

} // namespace orbit
