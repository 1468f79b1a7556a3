#pragma once
/// Removes an advert offer while the offer cool-down runs ("WaitReward25" at exactly 4), logging
/// "YOU CAN NOT WATCH A AD" every such frame.

#include "platform/scene/Reflection.h"

namespace orbit {

class DisableButton : public Behaviour {
public:
    Ref<GameObject> RewardButton; ///< the offer object to remove during a cool-down

    void Update() override;

    static void Describe(TypeBuilder<DisableButton>& type);

private:
    float WaitReward = 0; ///< "WaitReward25" as read this frame
};

} // namespace orbit
