/*
 * Finds the score component once at start, then tests its score each frame and writes the owned
 * flag to the preferences. At 24 or 26 nothing is written.
 */
#include "run/PointReward.h"

#include "platform/PreferenceStore.h"
#include "platform/scene/Scene.h"
#include "run/PointTrigger.h"
#include "state/GameState.h"
#include "state/PrefKeys.h"

namespace orbit {

void PointReward::Start() {
    if (PointTrigger* found = scene().findObjectOfType<PointTrigger>()) {
        pointTrigger = found->ref<PointTrigger>();
    }
}

void PointReward::Update() {
    if (pointTrigger && pointTrigger->PointScore == 25) {
        prefs().setFloat(keys::kStingerBuy, kFlagOwned);
    }
}

ORBIT_REGISTER_COMPONENT(PointReward);

} // namespace orbit
