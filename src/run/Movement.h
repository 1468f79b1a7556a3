#pragma once
/// The rocket's forward flight: every frame it is carried along its own forward
/// axis at `speed`, on top of whatever the physics does to its body; the speed
/// notice is shown for 2 s by each DisplaySpeedText routine.

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Reflection.h"

namespace orbit {

class Movement : public Behaviour {
public:
    float speed = 0; ///< forward speed in units per second; 17 at start, 18/19/20 at speed-ups, 0 at death
    Ref<GameObject> GainSpeedText; ///< the speed notice

    void Start() override;
    void Update() override;

    /// Starts one DisplaySpeedText routine on this component.
    void DisplaySpeedTextStarter();
    /// Shows the speed notice, waits 2 s of game time, hides it.
    Routine DisplaySpeedText();

    static void Describe(TypeBuilder<Movement>& type);

private:
    Ref<Rigidbody> rb;
};

} // namespace orbit
