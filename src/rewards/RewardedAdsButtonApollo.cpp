/*
 * Writes ownership straight to the store when the base class reports a finished advert; a repeat
 * stores the same value again, so nothing accumulates.
 */
#include "rewards/RewardedAdsButtonApollo.h"

#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "state/GameState.h"
#include "state/PrefKeys.h"

namespace orbit {

void RewardedAdsButtonApollo::grantReward() {
    prefs().setFloat(keys::kApolloBuy, kFlagOwned);
    log().info("Apollo rocket skin unlocked");
}

void RewardedAdsButtonApollo::Describe(TypeBuilder<RewardedAdsButtonApollo>& type) {
    describeButton(type);
}
ORBIT_REGISTER_COMPONENT(RewardedAdsButtonApollo);

} // namespace orbit
