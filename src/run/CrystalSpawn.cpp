/*
 * Draws once in Start, then reapplies that draw to the crystal every frame for as long as the
 * crystal exists.
 */
#include "run/CrystalSpawn.h"

#include "platform/Random.h"

namespace orbit {

void CrystalSpawn::Start() {
    // The upper bound is exclusive: 0 shows the crystal, 1 hides it.
    Randomizer = static_cast<float>(random().Range(0, 2));
}

void CrystalSpawn::Update() {
    GameObject* crystal = CrystalObj.get();
    if (crystal == nullptr) {
        return;
    }
    if (Randomizer == 0) {
        crystal->setActive(true);
    } else if (Randomizer == 1) {
        crystal->setActive(false);
    }
}

void CrystalSpawn::Describe(TypeBuilder<CrystalSpawn>& type) {
    type.field("CrystalObj", &CrystalSpawn::CrystalObj).field("Randomizer", &CrystalSpawn::Randomizer);
}
ORBIT_REGISTER_COMPONENT(CrystalSpawn);

} // namespace orbit
