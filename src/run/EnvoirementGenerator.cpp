/*
 * Keeps the choice made in Start and sets both variants every frame, so one is on and the other
 * off.
 */
#include "run/EnvoirementGenerator.h"

#include "platform/Random.h"
#include "run/Shown.h"

namespace orbit {

void EnvoirementGenerator::Start() {
    // The upper bound is exclusive: 0 picks Env1 and 1 picks Env2.
    Randomizer = static_cast<float>(random().Range(0, 2));
}

void EnvoirementGenerator::Update() {
    if (Randomizer == 0) {
        SetShown(Env1, true);
        SetShown(Env2, false);
    } else if (Randomizer == 1) {
        SetShown(Env1, false);
        SetShown(Env2, true);
    }
}

void EnvoirementGenerator::Describe(TypeBuilder<EnvoirementGenerator>& type) {
    type.field("Env1", &EnvoirementGenerator::Env1)
        .field("Env2", &EnvoirementGenerator::Env2)
        .field("Randomizer", &EnvoirementGenerator::Randomizer);
}
ORBIT_REGISTER_COMPONENT(EnvoirementGenerator);

} // namespace orbit
