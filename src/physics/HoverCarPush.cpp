/*
 * Sums the held keys and the pointer into two signed amounts, push and turn, and applies them as
 * one force and one torque. Input is read as held state in the physics step, so the force lasts as
 * long as the press.
 */
#include "physics/HoverCarPush.h"

#include "platform/Mathf.h"
#include "platform/input/Input.h"
#include "platform/input/ScreenSize.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiState.h"

namespace orbit {

void HoverCarPush::Start() {
    Rigidbody* own = getComponent<Rigidbody>();
    body_ = own != nullptr ? own->ref<Rigidbody>() : Ref<Rigidbody>();
    if (own == nullptr) {
        log().error("HoverCarPush on '" + gameObject().path() + "': needs a Rigidbody on its object");
    }
}

void HoverCarPush::FixedUpdate() {
    Rigidbody* body = body_.get();
    const Input* input = Input::of(engine());
    if (body == nullptr || input == nullptr) {
        return;
    }
    // Each input adds its share, so opposite keys held together cancel out.
    float push = 0.0f; // -1 back .. 1 forward
    float turn = 0.0f; // -1 left .. 1 right
    if (input->getKey("up")) {
        push += 1.0f;
    }
    if (input->getKey("down")) {
        push -= 1.0f;
    }
    if (input->getKey("left")) {
        turn -= 1.0f;
    }
    if (input->getKey("right")) {
        turn += 1.0f;
    }
    const UiState* ui = UiState::of(engine());
    // Without a UiState no control can claim the press, so it counts as a push.
    if (input->getMouseButton(0) && (ui == nullptr || !ui->isPointerOverUi())) {
        push += 1.0f;
        // On a screen 1000 pixels wide, x = 499 turns left and x = 500 turns right.
        turn += input->mousePosition().x < ScreenSize::pixelsOf(engine()).x * 0.5f ? -1.0f : 1.0f;
    }
    Vector3 heading = transform().forward();
    heading.y = 0.0f;
    // Normalised after flattening, so a pitched car is pushed as hard as a level one; a nose
    // pointing straight up leaves a zero heading and no push.
    heading = heading.normalized();
    if (push != 0.0f) {
        // The up key and a press together sum to 2; the clamp holds the force at `pushForce`.
        body->addForce(heading * (pushForce * Mathf::Clamp(push, -1.0f, 1.0f)));
    }
    if (turn != 0.0f) {
        // A positive turn about up takes forward towards right.
        body->addTorque(Vector3::Up() * (turnTorque * Mathf::Clamp(turn, -1.0f, 1.0f)));
    }
}

void HoverCarPush::Describe(TypeBuilder<HoverCarPush>& type) {
    type.field("pushForce", &HoverCarPush::pushForce).field("turnTorque", &HoverCarPush::turnTorque);
}
ORBIT_REGISTER_COMPONENT(HoverCarPush);

} // namespace orbit
