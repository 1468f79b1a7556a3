/*
 * Turns queued pointer events into calls on the interface and on scene objects. pointerEvents
 * drains the queue in order, and each press or release runs to completion, handlers included,
 * before the next starts. A press the interface declines becomes a camera ray and then a picked
 * object, which is remembered in pressedObject_ so that a later release can find it without
 * picking again. Held, wheel and hover updates follow once the queue is done.
 */
#include "platform/pointer/PointerDispatcher.h"

#include "platform/input/Input.h"
#include "platform/input/ScreenSize.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiState.h"

#include <vector>

namespace orbit {

PointerDispatcher* PointerDispatcher::of(Engine& engine) {
    return engine.findSystem<PointerDispatcher>();
}

GameObject* PointerDispatcher::pressedObject() const {
    return pressedObject_.get();
}

void PointerDispatcher::sendToObject(GameObject& object, void (Behaviour::*call)()) {
    // Handlers may add or remove components (or the object), so the targets are fixed first and
    // re-checked before each call.
    // The list's room is kept between presses; a handler that sends again (never seen) gets a list of its
    // own.
    std::vector<Ref<Behaviour>> targets = std::move(targets_);
    // A moved-from vector has unspecified contents, so it is emptied before being filled.
    targets.clear();
    for (const auto& component : object.components()) {
        if (component->isActiveAndEnabled()) {
            targets.push_back(component->ref());
        }
    }
    for (const Ref<Behaviour>& target : targets) {
        if (Behaviour* component = target.get(); component != nullptr && component->isActiveAndEnabled()) {
            (component->*call)();
        }
    }
    targets_ = std::move(targets);
}

GameObject* PointerDispatcher::pickObject(Vector3 origin, Vector3 direction, float maxDistance) const {
    // An installed picker has the final word: its nullptr means no hit, with no fallback to
    // physics.
    if (picker_) {
        return picker_(origin, direction, maxDistance);
    }
    const PhysicsWorld* physics = PhysicsWorld::of(engine_);
    Collider* collider = physics != nullptr ? physics->pickCollider(origin, direction, maxDistance) : nullptr;
    return collider != nullptr ? &collider->gameObject() : nullptr;
}

void PointerDispatcher::handlePress(Vector2 pixel) {
    // A press the interface takes returns before pressedObject_ is touched.
    if (UiState* ui = UiState::of(engine_); ui != nullptr && ui->press(pixel)) {
        return;
    }
    Camera* camera = Camera::main(engine_.scene());
    if (camera == nullptr) {
        return;
    }
    const Ray ray = camera->screenPointToRay(pixel, ScreenSize::pixelsOf(engine_));
    GameObject* object = pickObject(ray.origin, ray.direction, camera->farClip);
    if (object == nullptr || !object->activeInHierarchy()) {
        return;
    }
    // Stored before the handlers run, so pressedObject() already names this object inside
    // OnPointerDown.
    pressedObject_ = object->ref();
    sendToObject(*object, &Behaviour::OnPointerDown);
}

void PointerDispatcher::handleRelease(Vector2 pixel) {
    if (UiState* ui = UiState::of(engine_)) {
        ui->release(pixel);
    }
    GameObject* object = pressedObject_.get();
    // Cleared before the handlers run and even when the object is gone or inactive, so
    // pressedObject() is nullptr inside OnPointerUp and a second release sends nothing.
    pressedObject_ = Ref<GameObject>();
    if (object != nullptr && object->activeInHierarchy()) {
        sendToObject(*object, &Behaviour::OnPointerUp);
    }
}

void PointerDispatcher::pointerEvents(Engine&) {
    Input* input = Input::of(engine_);
    if (input == nullptr) {
        return;
    }
    // Handlers may feed new events (rarely); those wait for the next frame.
    for (const PointerEvent& event : input->takePointerEvents()) {
        if (event.press) {
            handlePress(event.position);
        } else {
            handleRelease(event.position);
        }
    }
    if (UiState* ui = UiState::of(engine_)) {
        if (input->getMouseButton(0)) {
            ui->pointerHeld(input->mousePosition());
        }
        if (const float notches = input->takeWheel(); notches != 0.0f) {
            ui->wheel(input->mousePosition(), notches);
        }
        // Runs last, after any scrolling, and also in frames without events.
        ui->updateHover();
    }
}

} // namespace orbit
