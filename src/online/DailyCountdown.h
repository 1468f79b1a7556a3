#pragma once
/// The daily reward's wait as the player reads it: while the reward counts down, `Countdown` shows the time
/// still ahead (from the same configured wait the progress image empties over) and ticks every second,
/// and the reward's own status line is hidden; otherwise the status line shows ("Claim FREE gems!",
/// "Loading") and the countdown is hidden.

#include "platform/scene/Reflection.h"
#include "platform/ui/Text.h"

namespace orbit {

class DailyReward;

class DailyCountdown : public Behaviour {
public:
    Ref<DailyReward> Reward;    ///< the reward whose wait is shown
    Ref<Text> Countdown;        ///< "NEXT IN " and the time left, hours, minutes and seconds
    Ref<GameObject> StatusLine; ///< the reward's own status line

    void Update() override;

    /// "NEXT IN 05:59:58" for a wait with `seconds` left, counted up to the whole second.
    static std::string CountdownText(float seconds);

    static void Describe(TypeBuilder<DailyCountdown>& type);
};

} // namespace orbit
