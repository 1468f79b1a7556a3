/*
 * Plays the part of an advertising network with timers and a list of built-in adverts.
 * initialize() and load() put a DueAnswer on due_, and update() posts those whose time has come;
 * show() uses up a loaded unit, fills shown_ and pauses game time. The advert ends through skip(),
 * close() or update(), all by way of end(), which reports the result and lets time run again.
 * Listeners are called only through the completion queue, under a guard taken when the request was
 * made.
 */
#include "services/HouseAdsClient.h"

#include "platform/scene/Engine.h"
#include "platform/services/CompletionQueue.h"
#include "platform/services/Services.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace orbit {

// Zero delays still need an update(): an answer is posted by the next one, and an advert is ended
// by the first one after show().
HouseAdsSettings HouseAdsSettings::instant() {
    HouseAdsSettings settings;
    settings.initializationDelaySeconds = 0;
    settings.loadDelaySeconds = 0;
    settings.countdownSeconds = 0;
    settings.closeWhenFinished = true;
    return settings;
}

HouseAdsClient::HouseAdsClient(Engine& engine, HouseAdsSettings settings, Clock clock)
    : engine_(engine), settings_(std::move(settings)), clock_(std::move(clock)) {}

HouseAdsClient::~HouseAdsClient() {
    // An advert that goes with its client must not leave the game standing still.
    if (shown_) {
        engine_.setTimePaused(false);
    }
}

double HouseAdsClient::now() const {
    if (clock_) {
        return clock_();
    }
    using Steady = std::chrono::steady_clock;
    return std::chrono::duration<double>(Steady::now().time_since_epoch()).count();
}

void HouseAdsClient::initialize(std::string, bool testMode, AdsInitializationListener& listener) {
    testMode_ = testMode;
    const DeliveryGuard guard = DeliveryGuard::forListener(listener);
    due_.push_back({now() + settings_.initializationDelaySeconds, [this, guard, &listener] {
                        // A copy taken here: the answer may be delivered after the settings change.
                        Services::of(engine_).queue().post(
                            guard, [&listener, failure = settings_.initializationFailure] {
                                if (failure) {
                                    listener.OnInitializationFailed(failure->error, failure->message);
                                } else {
                                    listener.OnInitializationComplete();
                                }
                            });
                    }});
}

// The failure setting is read when the timer fires, not when the load is asked for. The unit
// enters loaded_ before the answer is queued, so a listener can show it straight from OnAdLoaded.
// Loading a unit twice before showing it still gives one show, since loaded_ is a set.
void HouseAdsClient::load(std::string adUnitId, AdsLoadListener& listener) {
    const DeliveryGuard guard = DeliveryGuard::forListener(listener);
    due_.push_back({now() + settings_.loadDelaySeconds, [this, guard, &listener, adUnitId] {
                        const std::optional failure = settings_.loadFailure;
                        if (!failure) {
                            loaded_.insert(adUnitId);
                        }
                        Services::of(engine_).queue().post(guard, [&listener, failure, adUnitId] {
                            if (failure) {
                                listener.OnAdFailedToLoad(adUnitId, failure->error, failure->message);
                            } else {
                                listener.OnAdLoaded(adUnitId);
                            }
                        });
                    }});
}

void HouseAdsClient::show(std::string adUnitId, AdsShowListener& listener) {
    const DeliveryGuard guard = DeliveryGuard::forListener(listener);
    CompletionQueue& queue = Services::of(engine_).queue();
    auto fail = [&](AdsShowError error, std::string message) {
        queue.post(guard, [&listener, adUnitId, error, message] {
            listener.OnShowFailure(adUnitId, error, message);
        });
    };
    // Checked before loaded_ is touched, so a show refused because an advert is up does not use up
    // the unit's load.
    if (shown_) {
        fail(AdsShowError::ALREADY_SHOWING, "an advert is already showing");
        return;
    }
    // Tests and consumes the load in one step; each show needs a load of its own.
    if (loaded_.erase(adUnitId) == 0) {
        fail(AdsShowError::NOT_READY, "no advert loaded for " + adUnitId);
        return;
    }
    const std::vector<HouseAdvert>& adverts = houseAdverts();
    // The count goes up only for shows that start, and the remainder wraps it: with four adverts
    // the fifth show takes 4 % 4 = 0, the first again.
    shown_ = ShownHouseAdvert{adUnitId, adverts[shownCount_++ % adverts.size()], testMode_,
                              settings_.countdownSeconds, settings_.countdownSeconds};
    showListener_ = &listener;
    showGuard_ = guard;
    shownAt_ = now();
    engine_.setTimePaused(true);
    queue.post(guard, [&listener, adUnitId] { listener.OnShowStart(adUnitId); });
}

void HouseAdsClient::update() {
    // One reading of the clock serves the timers and the countdown alike.
    const double at = now();
    // Answers queued here may start new timers (a load after a completed advert): take the due ones first.
    std::vector<DueAnswer> ready;
    // Due answers are posted in the order they were asked for, not in the order of their times.
    for (auto it = due_.begin(); it != due_.end();) {
        if (it->at <= at) {
            ready.push_back(std::move(*it));
            it = due_.erase(it);
        } else {
            ++it;
        }
    }
    for (DueAnswer& answer : ready) {
        answer.post();
    }
    if (shown_) {
        // Worked out from the start time, so uneven frames add no error: a countdown of 5 begun at
        // 100 shows 3 at 102 and stays at 0 from 105 on.
        shown_->secondsLeft = std::max(0.0, settings_.countdownSeconds - (at - shownAt_));
        if (shown_->secondsLeft <= 0 && settings_.closeWhenFinished) {
            end(ShowCompletionState::COMPLETED);
        }
    }
}

void HouseAdsClient::press() {
    if (!shown_) {
        return;
    }
    Services& services = Services::of(engine_);
    services.urlOpener().open(settings_.pageUrl);
    // The listener and unit id are copied, because the advert may have ended by the time the click
    // is delivered. A press does not end the advert or stop its countdown.
    services.queue().post(*showGuard_, [listener = showListener_, adUnitId = shown_->adUnitId] {
        listener->OnShowClick(adUnitId);
    });
}

void HouseAdsClient::skip() {
    // The reverse of the test in close(), so at any moment only one of the two can end the advert.
    // Both go by the time left at the last update().
    if (shown_ && shown_->secondsLeft > 0) {
        end(ShowCompletionState::SKIPPED);
    }
}

bool HouseAdsClient::close() {
    if (!shown_ || shown_->secondsLeft > 0) {
        return false;
    }
    end(ShowCompletionState::COMPLETED);
    return true;
}

// Needs an advert that is up. The answer is posted first because it reads the guard, listener and
// unit id cleared below; by the time the listener hears it, shown_ is empty and a new show can
// start.
void HouseAdsClient::end(ShowCompletionState state) {
    Services::of(engine_).queue().post(*showGuard_, [listener = showListener_, adUnitId = shown_->adUnitId,
                                                     state] { listener->OnShowComplete(adUnitId, state); });
    shown_.reset();
    showListener_ = nullptr;
    showGuard_.reset();
    engine_.setTimePaused(false);
}

} // namespace orbit
