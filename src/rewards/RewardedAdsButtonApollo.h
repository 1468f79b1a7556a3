#pragma once
/// The Apollo rocket's advert button: an advert of its unit watched to the end makes the rocket owned
/// ("ApolloBuy" = 2, again on every such advert). It withdraws no offers.

#include "rewards/RewardedAdvertButton.h"

namespace orbit {

class RewardedAdsButtonApollo : public RewardedAdvertButton {
public:
    static void Describe(TypeBuilder<RewardedAdsButtonApollo>& type);

protected:
    void grantReward() override;
};

} // namespace orbit
