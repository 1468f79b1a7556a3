/*
 * Moves one object part of the way to a target in each frame, reading both positions afresh so
 * that a moving target is followed.
 */
#include "effects/testscri.h"

#include "platform/Mathf.h"
#include "platform/Time.h"
#include "platform/scene/Transform.h"

namespace orbit {

void testscri::Update() {
    GameObject* moving = Milkyway.get();
    const Transform* goal = bruhhhhhh.get();
    if (moving == nullptr || goal == nullptr) {
        return;
    }
    const Vector3 a = moving->transform().position();
    const Vector3 b = goal->position();
    // At speed 3 a 0.02 s frame gives t = 0.06; the clamp keeps a long frame from overshooting.
    const float t = Mathf::Clamp01(time().deltaTime() * speed);
    moving->transform().setPosition(a + (b - a) * t);
}

void testscri::Describe(TypeBuilder<testscri>& type) {
    type.field("Milkyway", &testscri::Milkyway)
        .field("bruhhhhhh", &testscri::bruhhhhhh)
        .field("speed", &testscri::speed);
}
ORBIT_REGISTER_COMPONENT(testscri);

} // namespace orbit
