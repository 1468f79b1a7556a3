/*
 * Turns a finished advert into two stored marks; crediting the crystals and removing the offer are
 * left to the components that poll those keys.
 */
#include "rewards/RewardedAdsButton.h"

#include "platform/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace orbit {
namespace {

constexpr float kGrantPending = 8;
constexpr float kOffersWithdrawn = 4;

} // namespace

void RewardedAdsButton::grantReward() {
    prefs().setFloat(keys::k25GemsReward, kGrantPending);
    prefs().setFloat(keys::kWaitReward25, kOffersWithdrawn);
}

void RewardedAdsButton::Describe(TypeBuilder<RewardedAdsButton>& type) {
    describeButton(type);
}
ORBIT_REGISTER_COMPONENT(RewardedAdsButton);

} // namespace orbit
