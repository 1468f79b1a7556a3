#pragma once
/// A second set of thruster flames that goes out, every frame, once the run is over.

#include "platform/render/ParticleSystem.h"
#include "platform/scene/Reflection.h"

namespace orbit {

class WallTouch;

class ThrusterStop : public Behaviour {
public:
    Ref<ParticleSystem> t1, t2, t3; ///< the flames to put out

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<ThrusterStop>& type);

private:
    Ref<WallTouch> wallTouch;
};

} // namespace orbit
