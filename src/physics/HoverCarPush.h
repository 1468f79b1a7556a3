#pragma once
/// Lets the player push the hover car about, which has no drive of its own. Every physics step: the up
/// and down arrow keys push it along its heading (its forward axis flattened onto the ground plane),
/// the left and right arrow keys turn it about the world's up axis; holding the screen (or the mouse
/// button) on its left or right half pushes it forward and turns it to that side. A press on an
/// on-screen control does not push.

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Reflection.h"

namespace orbit {

class HoverCarPush : public Behaviour {
public:
    float pushForce = 10.0f; ///< N along the heading while pushing
    float turnTorque = 3.0f; ///< N·m about the world's up axis while turning

    void Start() override;
    void FixedUpdate() override;

    static void Describe(TypeBuilder<HoverCarPush>& type);

private:
    Ref<Rigidbody> body_; ///< the car's body, taken at start
};

} // namespace orbit
