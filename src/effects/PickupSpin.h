#pragma once
/// Turns a pickup (a coin, a crystal) about the world's vertical axis through its own position, so it
/// catches the light as the rocket comes up to it.

#include "platform/Quaternion.h"
#include "platform/scene/Reflection.h"

#include <limits>

namespace orbit {

class PickupSpin : public Behaviour {
public:
    float degreesPerSecond = 120.0f; ///< turning speed, degrees per second of game time

    void Update() override;

    static void Describe(TypeBuilder<PickupSpin>& type);

private:
    /// The last frame's turn and the angle it was made for: at a steady frame rate every frame turns by
    /// the same angle, and the sine and cosine need not be worked out again.
    float turnDegrees_ = std::numeric_limits<float>::quiet_NaN();
    Quaternion turn_;
};

} // namespace orbit
