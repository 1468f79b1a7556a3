/*
 * Maps one draw from 1 to 300000 onto three equal bands.
 */
#include "run/FlagRandomizer.h"

#include "platform/Random.h"

namespace orbit {

void FlagRandomizer::Start() {
    Randomizer = static_cast<float>(random().Range(1, 300001));
}

void FlagRandomizer::Update() {
    const float r = Randomizer;
    // 1 to 100000 hides, 100001 to 200000 shows, 200001 to 300000 hides; a float holds whole
    // numbers of this size exactly.
    if (-1 < r && r < 100001) {
        gameObject().setActive(false);
    }
    if (100000 < r && r < 200001) {
        gameObject().setActive(true);
    }
    if (200000 < r && r < 300001) {
        gameObject().setActive(false);
    }
}

void FlagRandomizer::Describe(TypeBuilder<FlagRandomizer>& type) {
    type.field("Randomizer", &FlagRandomizer::Randomizer);
}
ORBIT_REGISTER_COMPONENT(FlagRandomizer);

} // namespace orbit
