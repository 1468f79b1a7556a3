/*
 * Runs the claim, lock and unlock cycle around one stored text, which is empty before the first
 * claim, "Standby" after a click, and then the server's time of day. Start, a click and a
 * countdown that runs out each start CheckTime, which waits for the server time and hands it to
 * updateTime. That records a fresh claim, unlocks on a later date, or lets _configTimerSettings
 * work out the wait. Update then only moves the progress between checks.
 */
#include "online/DailyReward.h"

#include "online/TimeManager.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Time.h"
#include "platform/scene/Engine.h"
#include "state/PrefKeys.h"

#include <optional>

namespace orbit {

namespace {

constexpr float kReward = 25;
constexpr const char* kStandby = "Standby";

Result<TimeSpan> readTime(const std::string& text, const char* what) {
    if (const std::optional<TimeSpan> span = ParseTimeOfDay(text)) {
        return *span;
    }
    return Error{std::string(what) + " '" + text + "' does not read as hours:minutes:seconds"};
}

} // namespace

void DailyReward::Start() {
    // An empty text means no claim has been stored, so the button opens without asking the server.
    // Any other text, including a "Standby" left by an earlier run, needs a check first.
    if (prefs().getString(keys::kTimer).empty()) {
        log().info("==> Enableing button");
        enableButton();
        return;
    }
    disableButton();
    startRoutine(CheckTime());
}

void DailyReward::Update() {
    // Read ahead of the return below, so the balance stays current while no countdown runs.
    PlusCrystal = prefs().getFloat(keys::kCrystal);
    if (!_timerIsReady || _timerComplete || prefs().getString(keys::kTimer).empty()) {
        return;
    }
    const auto period = static_cast<float>(_endTime.totalSeconds());
    _value -= time().deltaTime() / period;
    if (Image* progress = _progress.get()) {
        progress->setFillAmount(_value);
    }
    // Written as a negation so that a NaN also ends the countdown and leads to a check.
    if (!(_value > 0)) {
        log().info("==> Validating time to make sure no speed hack!");
        validateTime();
        // Makes the later frames return early, so one finished countdown starts one check;
        // _configTimerSettings clears it if the server time shows that some wait remains.
        _timerComplete = true;
    }
}

float DailyReward::SecondsLeft() const {
    if (!_timerIsReady || _timerComplete) {
        return -1;
    }
    // Turns the fraction back into seconds: 0.25 of a 21600-second period gives 5400.
    return _value * static_cast<float>(_endTime.totalSeconds());
}

void DailyReward::rewardClicked() {
    log().info("==> Claim Button Clicked");
    claimReward();
    // Must be stored before the check runs, because updateTime recognises a new claim by this
    // text.
    prefs().setString(keys::kTimer, kStandby);
    startRoutine(CheckTime());
}

void DailyReward::claimReward() {
    // The balance is read afresh: a click can come before this component's first frame has read it, and
    // paying on a stale copy would overwrite crystals earned meanwhile.
    PlusCrystal = prefs().getFloat(keys::kCrystal) + kReward;
    prefs().setFloat(keys::kCrystal, PlusCrystal);
    if (AudioSource* sound = GemSfx.get()) {
        sound->play();
    }
}

void DailyReward::validateTime() {
    startRoutine(CheckTime());
}

void DailyReward::enableButton() {
    if (Button* button = timerButton.get()) {
        if (Image* picture = button->getComponent<Image>()) {
            picture->sprite = _openTresr;
        }
        button->interactable = true;
    }
    setLabel("Claim FREE gems!");
}

void DailyReward::disableButton() {
    if (Button* button = timerButton.get()) {
        if (Image* picture = button->getComponent<Image>()) {
            picture->sprite = _closeTresr;
        }
        button->interactable = false;
    }
    // Uses _remainingTime as it stands, so a caller that wants the right time on the label has to
    // set that field first.
    setLabel("Come back in: " + FormatTimeSpan(_remainingTime));
}

void DailyReward::setLabel(std::string text) {
    if (Text* label = timeLabel.get()) {
        label->text = std::move(text);
    }
}

Routine DailyReward::CheckTime() {
    disableButton();
    // Has to follow disableButton, which writes a "Come back in" text that is not yet confirmed by
    // this check.
    setLabel("Loading");
    log().info("==> Checking for new time");
    if (TimeManager::sharedInstance == nullptr) {
        log().error("==> No TimeManager in the game: no server time, so the reward stays locked");
        co_return;
    }
    co_await TimeManager::sharedInstance->getTime();

    // When this check's own request failed, the time held from an earlier answer decides: an older time
    // only waits longer and an older date is never a later day, so it cannot unlock early.
    const TimeManager* clock = TimeManager::sharedInstance;
    // The shared instance is read again after the wait, since it may have gone while this routine
    // was suspended.
    if (clock == nullptr || clock->answersTaken() == 0) {
        log().warning("==> The server time did not arrive: the reward stays locked until the next check");
        co_return;
    }
    if (Status applied = updateTime(*clock); !applied) {
        log().error("==> Time check stopped: " + applied.error());
        co_return;
    }
    log().info("==> Time check complete!");
}

Status DailyReward::updateTime(const TimeManager& clock) {
    if (prefs().getString(keys::kTimer) == kStandby) {
        // Both are read before either is stored, so an answer that does not read leaves the claim waiting
        // for a good one instead of half-stored.
        Result<std::int32_t> today = clock.getCurrentDateNow();
        if (!today) {
            return Error{today.error()};
        }
        if (Result<TimeSpan> now = readTime(clock.getCurrentTimeNow(), "the server time"); !now) {
            return Error{now.error()};
        }
        // Replacing "Standby" ends the claim step, so later checks compare dates instead. The wait
        // counts from the server time held here, not from the moment of the click.
        prefs().setString(keys::kTimer, clock.getCurrentTimeNow());
        prefs().setInt(keys::kDate, today.value());
        log().info("Day had passed - configuring now");
        return _configTimerSettings(clock);
    }
    const std::int32_t claimDate = prefs().getInt(keys::kDate);
    Result<std::int32_t> today = clock.getCurrentDateNow();
    if (!today) {
        return Error{today.error()};
    }
    if (today.value() > claimDate) {
        log().info("Day has passed");
        enableButton();
        return {};
    }
    if (today.value() == claimDate) {
        log().info("Same Day - configuring now");
        return _configTimerSettings(clock);
    }
    log().info("error with date");
    return {};
}

// Expects a claim made on the current server date, because it subtracts two times of day. With a
// claim at 10:00:00, a period of 06:00:00 and a server time of 14:30:00, 04:30:00 has elapsed,
// 01:30:00 remains and the progress is 0.25.
Status DailyReward::_configTimerSettings(const TimeManager& clock) {
    Result<TimeSpan> start = readTime(prefs().getString(keys::kTimer), "the claim time");
    if (!start) {
        return Error{start.error()};
    }
    _startTime = start.value();
    Result<TimeSpan> period = readTime(periodText(), "the waiting period");
    if (!period) {
        return Error{period.error()};
    }
    _endTime = period.value();
    Result<TimeSpan> now = readTime(clock.getCurrentTimeNow(), "the server time");
    if (!now) {
        return Error{now.error()};
    }
    const TimeSpan elapsed = now.value() - _startTime;
    _remainingTime = _endTime - elapsed;
    setProgressWhereWeLeftOff();
    // A wait that has elapsed exactly counts as over.
    if (elapsed >= _endTime) {
        _timerComplete = true;
        enableButton();
    } else {
        _timerComplete = false;
        // Called once _remainingTime is set, so the label shows the new value in place of
        // "Loading".
        disableButton();
        _timerIsReady = true;
    }
    return {};
}

void DailyReward::setProgressWhereWeLeftOff() {
    const auto period = static_cast<float>(_endTime.totalSeconds());
    const auto remaining = static_cast<float>(_remainingTime.totalSeconds());
    // Equals remaining divided by period: 5400 of 21600 seconds gives 0.25. With nothing
    // remaining, the inner division gives infinity and the result is 0.
    _value = (1.0f / period) / (1.0f / remaining);
    if (Image* progress = _progress.get()) {
        progress->setFillAmount(_value);
    }
}

// The parts are not padded, so six hours give "6:0:0", which goes through the same parser as the
// server's times; a period that does not read stops the check with an error.
std::string DailyReward::periodText() const {
    return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(seconds);
}

// The three TimeSpan fields are left out, as _configTimerSettings rebuilds them from the stored
// claim, the period fields and the server time.
void DailyReward::Describe(TypeBuilder<DailyReward>& type) {
    type.field("timeLabel", &DailyReward::timeLabel)
        .field("timerButton", &DailyReward::timerButton)
        .field("_progress", &DailyReward::_progress)
        .field("_closeTresr", &DailyReward::_closeTresr)
        .field("_openTresr", &DailyReward::_openTresr)
        .field("hours", &DailyReward::hours)
        .field("minutes", &DailyReward::minutes)
        .field("seconds", &DailyReward::seconds)
        .field("_timerComplete", &DailyReward::_timerComplete)
        .field("_timerIsReady", &DailyReward::_timerIsReady)
        .field("_value", &DailyReward::_value)
        .field("PlusCrystal", &DailyReward::PlusCrystal)
        .field("GemSfx", &DailyReward::GemSfx)
        .method("rewardClicked", &DailyReward::rewardClicked);
}
ORBIT_REGISTER_COMPONENT(DailyReward);

} // namespace orbit
