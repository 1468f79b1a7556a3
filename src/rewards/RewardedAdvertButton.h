#pragma once
/// What the two rewarded-advert buttons share: on creation each picks its ad unit (the iPhone unit on
/// iPhone, the Android unit everywhere else); when it starts it loads an advert; every advert loaded for
/// its unit adds one more ShowAd listener to its button (so after n loads a click asks for n shows: the
/// client refuses all but the first while one is up); an advert of its unit watched to the end pays the
/// button's reward and loads the next advert. Skipped or unknown endings, failed loads and failed shows
/// pay nothing and load nothing. The button's listeners are removed when the component is destroyed.
///
/// The buttons are the load and show listeners of their own requests; the client drops answers for a
/// button that has been removed.
///
/// Whether an advert is ready shows on the button: with a `StatusLabel` set, the label reads `ReadyText`
/// and the button can be pressed while an advert of the unit is loaded and not yet shown; otherwise it
/// reads `NotReadyText` and the button is greyed out, so a press that could show nothing is never offered.

#include "platform/scene/Reflection.h"
#include "platform/services/AdsListeners.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>

namespace orbit {

class RewardedAdvertButton : public Behaviour, public AdsLoadListener, public AdsShowListener {
public:
    void Awake() override;
    void Start() override;
    /// Shows whether an advert is ready.
    void Update() override;
    void OnDestroy() override;

    /// Logs "Loading Ad: " and the unit, and asks the client for an advert of the unit.
    void LoadAd();
    /// Asks the client to show the advert of the unit.
    void ShowAd();

    void OnAdLoaded(std::string adUnitId) override;
    void OnAdFailedToLoad(std::string adUnitId, AdsLoadError error, std::string message) override;
    void OnShowStart(std::string adUnitId) override;
    void OnShowClick(std::string adUnitId) override;
    void OnShowComplete(std::string adUnitId, ShowCompletionState state) override;
    void OnShowFailure(std::string adUnitId, AdsShowError error, std::string message) override;

protected:
    /// Pays for one advert of the unit watched to the end.
    virtual void grantReward() = 0;

    /// Registers the fields both buttons have under the same names.
    template <typename T> static void describeButton(TypeBuilder<T>& type) {
        type.field("_showAdButton", &RewardedAdvertButton::_showAdButton)
            .field("_androidAdUnitId", &RewardedAdvertButton::_androidAdUnitId)
            .field("_iOSAdUnitId", &RewardedAdvertButton::_iOSAdUnitId)
            .field("_adUnitId", &RewardedAdvertButton::_adUnitId)
            .field("StatusLabel", &RewardedAdvertButton::StatusLabel)
            .field("ReadyText", &RewardedAdvertButton::ReadyText)
            .field("NotReadyText", &RewardedAdvertButton::NotReadyText)
            .field("adReady", &RewardedAdvertButton::adReady)
            .method("LoadAd", &RewardedAdvertButton::LoadAd)
            .method("ShowAd", &RewardedAdvertButton::ShowAd);
    }

    Ref<Button> _showAdButton;                         ///< the button that shows the advert
    std::string _androidAdUnitId = "Rewarded_Android"; ///< every platform except iPhone
    std::string _iOSAdUnitId = "Rewarded_iOS";         ///< iPhone
    std::string _adUnitId;                             ///< the unit chosen on creation
    Ref<Text> StatusLabel;                             ///< the button's caption, when it shows readiness
    std::string ReadyText;                             ///< the caption while an advert is ready
    std::string NotReadyText = "AD NOT READY YET";     ///< the caption while none is
    bool adReady = false;                              ///< an advert of the unit is loaded and not shown
};

} // namespace orbit
