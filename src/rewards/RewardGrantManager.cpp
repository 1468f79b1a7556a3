/*
 * Runs off the preference store alone: the ownership flags are rewritten without being read, and
 * the grant mark that RewardedAdsButton leaves is found by polling.
 */
#include "rewards/RewardGrantManager.h"

#include "platform/PreferenceStore.h"
#include "state/GameState.h"
#include "state/PrefKeys.h"

namespace orbit {
namespace {

constexpr float kGrantPending = 8;
constexpr float kGrantPaid = 39;
constexpr float kGrantCrystals = 25;

} // namespace

void RewardGrantManager::Update() {
    CurrentGems = prefs().getFloat(keys::kCrystal);
    prefs().setFloat(keys::kMoonLanderBuy, kFlagOwned);
    prefs().setFloat(keys::kMoonBuy, kFlagOwned);
    prefs().setFloat(keys::kShuttleBoosterBuy, kFlagOwned);
    GemReward25 = prefs().getFloat(keys::k25GemsReward);
    if (GemReward25 == kGrantPending) {
        // A stored balance of 10 becomes 35. Moving the mark from 8 to 39 makes the next frame's
        // comparison fail.
        CurrentGems += kGrantCrystals;
        prefs().setFloat(keys::kCrystal, CurrentGems);
        prefs().setFloat(keys::k25GemsReward, kGrantPaid);
    }
}

void RewardGrantManager::Describe(TypeBuilder<RewardGrantManager>& type) {
    type.field("CurrentGems", &RewardGrantManager::CurrentGems)
        .field("GemReward25", &RewardGrantManager::GemReward25);
}
ORBIT_REGISTER_COMPONENT(RewardGrantManager);

} // namespace orbit
