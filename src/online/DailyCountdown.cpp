/*
 * Polls the reward's remaining seconds every frame and uses their sign to switch between the
 * countdown text and the status line.
 */
#include "online/DailyCountdown.h"

#include "online/DailyReward.h"
#include "platform/scene/GameObject.h"

#include <cmath>
#include <cstdio>

namespace orbit {

std::string DailyCountdown::CountdownText(float seconds) {
    // Rounding up keeps a part second visible: 3725.2 becomes 3726 and reads 01:02:06, while
    // 00:00:00 appears only at zero or below.
    const auto whole = static_cast<long long>(std::ceil(std::max(seconds, 0.0f)));
    char text[48];
    std::snprintf(text, sizeof text, "NEXT IN %02lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
    return text;
}

void DailyCountdown::Update() {
    const DailyReward* reward = Reward.get();
    // A missing reward gives a negative value like one that is not counting, so the status line
    // shows.
    const float left = reward != nullptr ? reward->SecondsLeft() : -1.0f;
    const bool counting = left >= 0;
    if (Text* countdown = Countdown.get()) {
        countdown->gameObject().setActive(counting);
        if (counting) {
            countdown->text = CountdownText(left);
        }
    }
    if (GameObject* status = StatusLine.get()) {
        status->setActive(!counting);
    }
}

void DailyCountdown::Describe(TypeBuilder<DailyCountdown>& type) {
    type.field("Reward", &DailyCountdown::Reward)
        .field("Countdown", &DailyCountdown::Countdown)
        .field("StatusLine", &DailyCountdown::StatusLine);
}
ORBIT_REGISTER_COMPONENT(DailyCountdown);

} // namespace orbit
