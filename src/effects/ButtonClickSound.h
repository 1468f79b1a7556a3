#pragma once
/// Gives every on-screen button of the scene a click: at Start it notes each Button in the scene, shown or
/// hidden, and every frame it plays the AudioSource on its own object when any of them has been clicked
/// since. It only watches the buttons' click counts and adds nothing to them. Buttons that cannot be used
/// make no sound, as their clicks do not happen.

#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"

#include <cstdint>
#include <vector>

namespace orbit {

class ButtonClickSound : public Behaviour {
public:
    /// Notes the scene's buttons and their click counts.
    void Start() override;
    /// Plays the click when a noted button has been clicked.
    void Update() override;

    static void Describe(TypeBuilder<ButtonClickSound>& type);

private:
    struct Watched {
        Ref<Button> button;
        std::uint64_t clicks = 0;
    };
    std::vector<Watched> buttons_;
};

} // namespace orbit
