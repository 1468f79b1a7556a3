/*
 * Turns a model in one of two modes, switched by the pointer handlers through _isRotating. Update
 * either adds the idle spin or turns by the pointer's movement since the last frame.
 */
#include "shop/Rotater.h"

#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

namespace orbit {
namespace {

constexpr float kSpinDegreesPerSecond = 45.0f;

} // namespace

void Rotater::Start() {
    _sensitivity = 0.4f;
}

Vector3 Rotater::pointerPosition() const {
    const Input* input = Input::of(engine());
    const Vector2 pixel = input != nullptr ? input->mousePosition() : Vector2{};
    return {pixel.x, pixel.y, 0.0f};
}

void Rotater::Update() {
    Transform& model = transform();
    if (!_isRotating) {
        model.rotateInPlace(Quaternion::AngleAxis(kSpinDegreesPerSecond * time().deltaTime(), -model.up()));
        return;
    }
    const Vector3 pointer = pointerPosition();
    _mouseOffset = pointer - _mouseReference;
    // Moving 10 pixels right and 5 up gives -(10 + 5) * 0.4 = -6 degrees; 10 right and 10 down
    // cancel out to no turn.
    _rotation.y = -(_mouseOffset.x + _mouseOffset.y) * _sensitivity;
    model.rotate(_rotation, Space::Self);
    // Without this step the whole drag so far would be applied again each frame.
    _mouseReference = pointer;
}

void Rotater::OnPointerDown() {
    _isRotating = true;
    // Taken at the press, so the first drag frame does not jump by the distance from an earlier
    // drag's end.
    _mouseReference = pointerPosition();
}

void Rotater::OnPointerUp() {
    _isRotating = false;
}

void Rotater::Describe(TypeBuilder<Rotater>& type) {
    type.field("_sensitivity", &Rotater::_sensitivity)
        .field("_mouseReference", &Rotater::_mouseReference)
        .field("_mouseOffset", &Rotater::_mouseOffset)
        .field("_rotation", &Rotater::_rotation)
        .field("_isRotating", &Rotater::_isRotating);
}
ORBIT_REGISTER_COMPONENT(Rotater);

} // namespace orbit
