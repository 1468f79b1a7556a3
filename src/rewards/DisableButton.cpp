/*
 * Reads the stored cool-down value every frame and withdraws the offer while it matches the
 * running value exactly.
 */
#include "rewards/DisableButton.h"

#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/scene/Scene.h"
#include "rewards/OfferCoolDown.h"
#include "state/PrefKeys.h"

#include <string>

namespace orbit {

void DisableButton::Update() {
    WaitReward = prefs().getFloat(keys::kWaitReward25);
    if (WaitReward == kCoolDownRunning) {
        log().info(std::string(kCannotWatchLine));
        // With no live offer to refer to, the frame only logs; the component itself stays and
        // keeps checking.
        if (GameObject* offer = RewardButton.get()) {
            scene().destroy(*offer);
        }
    }
}

void DisableButton::Describe(TypeBuilder<DisableButton>& type) {
    type.field("RewardButton", &DisableButton::RewardButton).field("WaitReward", &DisableButton::WaitReward);
}
ORBIT_REGISTER_COMPONENT(DisableButton);

} // namespace orbit
