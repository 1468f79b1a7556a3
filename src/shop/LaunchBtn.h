#pragma once
/// The shops' launch button, in the 3D view: a press nudges the button once toward its hidden spot and
/// 0.1 s later goes back to "Main", on its start screen, to fly with the chosen rocket or planet. Every press
/// starts its own routine, so two quick presses nudge twice and the first to finish loads the scene.

#include "platform/scene/Reflection.h"
#include "platform/scene/Transform.h"

namespace orbit {

class LaunchBtn : public Behaviour {
public:
    Ref<Transform> ButtonGround; ///< the spot the button is nudged toward: the carousel's hidden button spot
    float ButtonSpeed = 0;       ///< glide speed of the nudge, per second

    /// Reports a spot the scene left unset.
    void Start() override;
    /// Starts a LaunchCick routine.
    void OnPointerDown() override;

    static void Describe(TypeBuilder<LaunchBtn>& type);

private:
    /// One glide step toward ButtonGround, a 0.1 s wait, then the load of "Main".
    Routine LaunchCick();
};

} // namespace orbit
