/*
 * Moves its object along its own forward axis each frame and, while w is held, adds a force along
 * the same axis.
 */
#include "run/Movement.h"

#include "platform/Time.h"
#include "platform/input/Input.h"
#include "run/Shown.h"

namespace orbit {

void Movement::Start() {
    if (auto* body = getComponent<Rigidbody>()) {
        rb = body->ref<Rigidbody>();
    }
}

void Movement::Update() {
    const Vector3 forward = transform().forward();
    // Scaled by the frame time, so the pace doesn't depend on the frame rate: speed 18 over a
    // sixtieth of a second gives 0.3 units.
    transform().setPosition(transform().position() + forward * (speed * time().deltaTime()));
    if (Input* input = Input::of(engine()); input != nullptr && input->getKey("w") && rb) {
        rb->addForce(forward * speed);
    }
}

void Movement::DisplaySpeedTextStarter() {
    startRoutine(DisplaySpeedText());
}

// Only creates the routine; the caller has to hand it to startRoutine, as the starter above does.
Routine Movement::DisplaySpeedText() {
    return ShowForSeconds(GainSpeedText, 2.0);
}

void Movement::Describe(TypeBuilder<Movement>& type) {
    type.field("speed", &Movement::speed)
        .field("GainSpeedText", &Movement::GainSpeedText)
        .method("DisplaySpeedTextStarter", &Movement::DisplaySpeedTextStarter);
}
ORBIT_REGISTER_COMPONENT(Movement);

} // namespace orbit
