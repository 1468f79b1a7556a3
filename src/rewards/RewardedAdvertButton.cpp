/*
 * Runs one advert unit through load, show and reward. Awake must choose the unit before Start
 * requests it; the client's answers then arrive in the On methods, which compare the unit before
 * changing anything. They share adReady with Update, which copies it to the caption and the button
 * each frame.
 */
#include "rewards/RewardedAdvertButton.h"

#include "platform/Log.h"
#include "platform/scene/Engine.h"
#include "platform/services/Services.h"

namespace orbit {

void RewardedAdvertButton::Awake() {
    _adUnitId = Services::of(engine()).device().isIPhone() ? _iOSAdUnitId : _androidAdUnitId;
}

void RewardedAdvertButton::Start() {
    LoadAd();
}

void RewardedAdvertButton::Update() {
    Text* label = StatusLabel.get();
    // Without a caption the button's interactable state is left as it was, whatever adReady says.
    if (label == nullptr) {
        return;
    }
    label->text = adReady ? ReadyText : NotReadyText;
    if (Button* button = _showAdButton.get()) {
        button->interactable = adReady;
    }
}

void RewardedAdvertButton::OnDestroy() {
    if (Button* button = _showAdButton.get()) {
        button->removeAllListeners();
    }
}

void RewardedAdvertButton::LoadAd() {
    log().info("Loading Ad: " + _adUnitId);
    Services::of(engine()).ads().load(_adUnitId, *this);
}

void RewardedAdvertButton::ShowAd() {
    Services::of(engine()).ads().show(_adUnitId, *this);
}

void RewardedAdvertButton::OnAdLoaded(std::string adUnitId) {
    log().info("Ad Loaded: " + adUnitId);
    // Answers for another unit are logged but neither mark this button ready nor add a listener.
    if (adUnitId != _adUnitId) {
        return;
    }
    adReady = true;
    if (Button* button = _showAdButton.get()) {
        // A weak handle: the button may outlive this component by the rest of a frame.
        button->addListener([self = ref<RewardedAdvertButton>()] {
            if (RewardedAdvertButton* owner = self.get()) {
                owner->ShowAd();
            }
        });
    }
}

void RewardedAdvertButton::OnAdFailedToLoad(std::string adUnitId, AdsLoadError error, std::string message) {
    log().info("Error loading Ad Unit " + adUnitId + ": " + std::string(adsName(error)) + " - " + message);
}

void RewardedAdvertButton::OnShowStart(std::string adUnitId) {
    if (adUnitId == _adUnitId) {
        // A started advert is used up, so readiness already ends here and not at its completion.
        adReady = false;
    }
}

void RewardedAdvertButton::OnShowClick(std::string) {}

void RewardedAdvertButton::OnShowComplete(std::string adUnitId, ShowCompletionState state) {
    if (adUnitId == _adUnitId) {
        // Cleared before the load below, so that an answer to it, even an immediate one, can set
        // readiness again.
        adReady = false;
    }
    if (adUnitId != _adUnitId || state != ShowCompletionState::COMPLETED) {
        return;
    }
    log().info("Rewarded Ad Completed");
    grantReward();
    // Requested directly, so unlike LoadAd this writes no loading line to the log.
    Services::of(engine()).ads().load(_adUnitId, *this);
}

void RewardedAdvertButton::OnShowFailure(std::string adUnitId, AdsShowError error, std::string message) {
    if (adUnitId == _adUnitId) {
        adReady = false;
    }
    log().info("Error showing Ad Unit " + adUnitId + ": " + std::string(adsName(error)) + " - " + message);
}

} // namespace orbit
