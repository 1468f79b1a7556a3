#pragma once
/// The daily reward: a button that pays 25 crystals, then stays locked until the waiting period set in the
/// scene has passed since the claim or the server's calendar day has changed, whichever a server time
/// check sees first. Every decision about time is taken on the shared TimeManager's server time, never on
/// the device clock; between checks a progress image empties with the frame time, and when it is empty the
/// server is asked again before anything unlocks.
///
/// The claim survives restarts in "_timer" (the server time of day of the claim, or "Standby" until the
/// server has answered after a claim) and "_date" (the server date number of the claim). A check whose own
/// request fails decides on the server time the shared clock already holds; while no server time has
/// arrived in the run it leaves the button locked on "Loading": the reward is never paid twice and never
/// unlocked without a server answer.

#include "online/TimeSpan.h"
#include "platform/Result.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <string>

namespace orbit {

class TimeManager;

class DailyReward : public Behaviour {
public:
    Ref<Text> timeLabel;      ///< "Claim FREE gems!", "Loading" or "Come back in: " and the remaining time
    Ref<Button> timerButton;  ///< the claim button; its click runs rewardClicked, its image shows a picture
    Ref<Image> _progress;     ///< the part of the wait still ahead, full at the claim, empty at its end
    Sprite _closeTresr;       ///< the button's picture while the reward cannot be claimed
    Sprite _openTresr;        ///< the button's picture while it can
    std::int32_t hours = 0;   ///< the waiting period after a claim: hours 0..23,
    std::int32_t minutes = 0; ///< minutes 0..59,
    std::int32_t seconds = 0; ///< seconds 0..59, not all zero
    float PlusCrystal = 0;    ///< the crystal balance as read in the latest frame
    Ref<AudioSource> GemSfx;  ///< played on every claim

    void Start() override;
    void Update() override;

    /// Claims the reward: pays 25 crystals and locks the button until a server time check says otherwise.
    void rewardClicked();
    /// Seconds of the wait still ahead, as the progress image counts them down, while it does; otherwise
    /// (claimable, loading or checking) a negative number.
    float SecondsLeft() const;

    static void Describe(TypeBuilder<DailyReward>& type);

private:
    void enableButton();
    void disableButton();
    /// Applies the shared instance's server time; an error when a date or time text does not read.
    Status updateTime(const TimeManager& clock);
    Status _configTimerSettings(const TimeManager& clock);
    void setProgressWhereWeLeftOff();
    void claimReward();
    void validateTime();
    Routine CheckTime();
    void setLabel(std::string text);
    std::string periodText() const;

    bool _timerComplete = false; ///< the wait is over or its end is being confirmed; stops the countdown
    bool _timerIsReady = false;  ///< a countdown has been configured in this scene
    TimeSpan _startTime;         ///< server time of day of the claim
    TimeSpan _endTime;           ///< the waiting period
    TimeSpan _remainingTime; ///< the period minus the time since the claim, as of the latest configuration
    float _value = 1;        ///< part of the wait still ahead
};

} // namespace orbit
