#pragma once
/// Turns a pickup (a coin, a crystal) about the world's vertical axis through its own position, so it
/// catches the light as the rocket comes up to it.

#include "platform/scene/Reflection.h"

namespace orbit {

class PickupSpin : public Behaviour {
public:
    float degreesPerSecond = 120.0f; ///< turning speed, degrees per second of game time

    void Update() override;

    static void Describe(TypeBuilder<PickupSpin>& type);
};

} // namespace orbit
