#pragma once
/// Lets the player spin a displayed model (a shop's rocket or planet, which has a collider). Left alone
/// the model turns at 45 degrees per second about its own up axis, the other way round from a positive
/// turn. While a press that began on its collider is held, the spin stops and the model follows the
/// pointer instead: every pixel of movement right or up turns it 0.4 degrees back about its local up
/// axis, the two directions adding up. The spin resumes on release from wherever the drag left it.

#include "platform/Vector3.h"
#include "platform/scene/Reflection.h"

namespace orbit {

class Rotater : public Behaviour {
public:
    /// Sets the drag sensitivity.
    void Start() override;
    /// Spins, or follows the drag.
    void Update() override;
    /// Starts a drag from the pointer's position.
    void OnPointerDown() override;
    /// Ends the drag, wherever the pointer is.
    void OnPointerUp() override;

    static void Describe(TypeBuilder<Rotater>& type);

private:
    Vector3 pointerPosition() const;

    float _sensitivity = 0;   ///< degrees of turn per pixel of pointer movement
    Vector3 _mouseReference;  ///< pointer position, in pixels, at the previous frame of a drag
    Vector3 _mouseOffset;     ///< pointer movement since _mouseReference
    Vector3 _rotation;        ///< Euler angles applied in a frame of a drag; only y is ever written
    bool _isRotating = false; ///< a drag is in progress
};

} // namespace orbit
