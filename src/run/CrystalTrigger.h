#pragma once
/// Crystal pickups, on the rocket: each crystal entering its trigger adds 2 to
/// the stored balance, plays the pickup sound and shows the pickup notice for 2 s.

#include "platform/audio/AudioSource.h"
#include "platform/scene/Reflection.h"

namespace orbit {

class CrystalTrigger : public Behaviour {
public:
    float PlusCrystal = 0;              ///< "Crystal" as read this frame, raised at once by a pickup
    Ref<GameObject> CurrentCrystalText; ///< the pickup notice
    Ref<AudioSource> GemPickup;         ///< the pickup sound

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    /// Shows the notice, waits 2 s, hides it.
    Routine DisplayCtext();

    static void Describe(TypeBuilder<CrystalTrigger>& type);
};

} // namespace orbit
