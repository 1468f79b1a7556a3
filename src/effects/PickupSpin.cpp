/*
 * Turns the object in place by an angle scaled to the frame's duration.
 */
#include "effects/PickupSpin.h"

#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace orbit {

void PickupSpin::Update() {
    Transform& t = transform();
    // At 120 degrees per second, a 0.02 second frame turns it 2.4 degrees.
    t.rotateAround(t.position(), Vector3::Up(), time().deltaTime() * degreesPerSecond);
}

void PickupSpin::Describe(TypeBuilder<PickupSpin>& type) {
    type.field("degreesPerSecond", &PickupSpin::degreesPerSecond);
}
ORBIT_REGISTER_COMPONENT(PickupSpin);

} // namespace orbit
