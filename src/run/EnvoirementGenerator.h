#pragma once
/// Shows one of two scenery variants, chosen once at start with even odds.

#include "platform/scene/Reflection.h"

namespace orbit {

class EnvoirementGenerator : public Behaviour {
public:
    Ref<GameObject> Env1, Env2; ///< the two variants

    void Start() override;
    void Update() override;
    static void Describe(TypeBuilder<EnvoirementGenerator>& type);

private:
    float Randomizer = 0;
};

} // namespace orbit
