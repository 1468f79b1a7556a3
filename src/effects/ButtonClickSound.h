#pragma once
/// Gives every on-screen button of the scene a click: at Start it listens to each Button in the scene,
/// shown or hidden, and plays the AudioSource on its own object whenever one of them is clicked. Buttons
/// that cannot be used make no sound, as their clicks do not happen.

#include "platform/scene/Reflection.h"

namespace orbit {

class ButtonClickSound : public Behaviour {
public:
    /// Listens to the scene's buttons.
    void Start() override;

    static void Describe(TypeBuilder<ButtonClickSound>& type);
};

} // namespace orbit
