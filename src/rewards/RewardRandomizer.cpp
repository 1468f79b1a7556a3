/*
 * Reads the two cool-down keys once at the top of each frame and acts on those copies, while the
 * draw made at start settles visibility for the scene. Writes to the keys therefore reach these
 * checks a frame later.
 */
#include "rewards/RewardRandomizer.h"

#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/scene/Scene.h"
#include "rewards/OfferCoolDown.h"
#include "state/PrefKeys.h"

#include <string>

namespace orbit {

void RewardRandomizer::Start() {
    // The upper bound is exclusive, so 3, the one draw that shows the offer, comes up one time in
    // three.
    Randomizer = static_cast<float>(random().Range(1, 4));
}

void RewardRandomizer::Update() {
    WaitReward = prefs().getFloat(keys::kWaitReward25);
    Watchable = prefs().getFloat(keys::kWatchableFloat);
    if (WaitReward == kCoolDownRunning) {
        log().info(kCannotWatchLine);
        if (GameObject* offer = RewardButton.get()) {
            scene().destroy(*offer);
        }
    }
    if (WaitReward == kNoCoolDown) {
        log().info("YOU CAN WATCH A REWARDED AD!");
    }
    // With both keys at 4, this frame has already withdrawn the offer; the next one reads 0 and 0.
    if (Watchable == kRestartsPerCoolDown) {
        prefs().setFloat(keys::kWaitReward25, kNoCoolDown);
        prefs().setFloat(keys::kWatchableFloat, 0);
    }
    log().info("WATCH ID = " + NumberText(Watchable));
    if (GameObject* offer = RewardButton.get()) {
        if (Randomizer == 1 || Randomizer == 2) {
            offer->setActive(false);
        } else if (Randomizer == 3) {
            offer->setActive(true);
        }
    }
}

void RewardRandomizer::OnApplicationQuit() {
    // Clearing the count too keeps a leftover 3 from ending the next cool-down early.
    prefs().setFloat(keys::kWaitReward25, kNoCoolDown);
    prefs().setFloat(keys::kWatchableFloat, 0);
}

void RewardRandomizer::Describe(TypeBuilder<RewardRandomizer>& type) {
    type.field("RewardButton", &RewardRandomizer::RewardButton)
        .field("Randomizer", &RewardRandomizer::Randomizer)
        .field("WaitReward", &RewardRandomizer::WaitReward)
        .field("Watchable", &RewardRandomizer::Watchable);
}
ORBIT_REGISTER_COMPONENT(RewardRandomizer);

} // namespace orbit
