#pragma once
/// Pays rewards that wait in the preference store, every frame it runs: keeps the ShuttleBooster and
/// MoonLander rockets and the Moon planet owned (every player has them from the first such frame), and
/// pays a pending 25-crystal advert grant ("25GemsReward" at 8) into "Crystal", marking it paid (39).
/// The pending mark is a flag, not a count, so a grant is paid once however many adverts left it.

#include "platform/scene/Reflection.h"

namespace orbit {

class RewardGrantManager : public Behaviour {
public:
    /// Keeps the three items owned and pays a pending grant.
    void Update() override;

    static void Describe(TypeBuilder<RewardGrantManager>& type);

private:
    float CurrentGems = 0; ///< the crystal balance as read this frame
    float GemReward25 = 0; ///< "25GemsReward" as read this frame
};

} // namespace orbit
