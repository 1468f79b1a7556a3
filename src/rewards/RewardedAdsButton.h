#pragma once
/// The 25-crystal advert button: an advert of its unit watched to the end leaves the grant pending
/// ("25GemsReward" = 8, paid by RewardGrantManager) and withdraws the advert offers for four death-screen
/// restarts ("WaitReward25" = 4, see RewardRandomizer).

#include "rewards/RewardedAdvertButton.h"

namespace orbit {

class RewardedAdsButton : public RewardedAdvertButton {
public:
    static void Describe(TypeBuilder<RewardedAdsButton>& type);

protected:
    void grantReward() override;
};

} // namespace orbit
