#include "run/EnvoirementGenerator.h"

#include "platform/Random.h"

namespace orbit {

void EnvoirementGenerator::Start() {
    Randomizer = static_cast<float>(random().Range(0, 2));
}

void EnvoirementGenerator::Update() {
    GameObject* first = Env1.get();
    GameObject* second = Env2.get();
    if (Randomizer == 0) {
        if (first != nullptr) {
            first->setActive(true);
        }
        if (second != nullptr) {
            second->setActive(false);
        }
    } else if (Randomizer == 1) {
        if (first != nullptr) {
            first->setActive(false);
        }
        if (second != nullptr) {
            second->setActive(true);
        }
    }
}

void EnvoirementGenerator::Describe(TypeBuilder<EnvoirementGenerator>& type) {
    type.field("Env1", &EnvoirementGenerator::Env1)
        .field("Env2", &EnvoirementGenerator::Env2)
        .field("Randomizer", &EnvoirementGenerator::Randomizer);
}
ORBIT_REGISTER_COMPONENT(EnvoirementGenerator);

} // namespace orbit
