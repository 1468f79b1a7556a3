#pragma once
/// A burst of sparks where the rocket picks something up: on entering the trigger of a coin ("PlusCoin")
/// or a crystal ("PlusCrystal") it moves that kind's burst to the pickup and fires it once. The bursts
/// are particle systems of the scene, simulated in world space, so the sparks stay where the pickup was.

#include "platform/render/ParticleSystem.h"
#include "platform/scene/Reflection.h"

namespace orbit {

class PickupBurst : public Behaviour {
public:
    Ref<ParticleSystem> CoinBurst;    ///< fired at a coin picked up
    Ref<ParticleSystem> CrystalBurst; ///< fired at a crystal picked up

    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<PickupBurst>& type);
};

} // namespace orbit
