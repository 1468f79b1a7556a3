#pragma once
/// Glides Milkyway towards bruhhhhhh: each frame it closes the fraction frame time x speed (at most all)
/// of the distance left, so it slows as it comes near.

#include "platform/scene/Reflection.h"

namespace orbit {

class testscri : public Behaviour {
public:
    Ref<GameObject> Milkyway; ///< the object that moves
    Ref<Transform> bruhhhhhh; ///< where it glides to
    float speed = 0;          ///< fraction of the remaining distance per second

    void Update() override;

    static void Describe(TypeBuilder<testscri>& type);
};

} // namespace orbit
