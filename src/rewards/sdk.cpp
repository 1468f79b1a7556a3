/*
 * Hands the advertising client a game identifier and this object as listener, so the outcome comes
 * back through the two callbacks, which only log it.
 */
#include "rewards/sdk.h"

#include "platform/Log.h"
#include "platform/scene/Engine.h"
#include "platform/services/Services.h"

namespace orbit {

void sdk::Awake() {
    InitializeAds();
}

void sdk::InitializeAds() {
    Services& services = Services::of(engine());
    // The same split between iPhone and everything else as in RewardedAdvertButton; both must
    // agree, or identifier and ad units would belong to different platforms.
    _gameId = services.device().isIPhone() ? _iOSGameId : _androidGameId;
    services.ads().initialize(_gameId, _testMode, *this);
}

void sdk::OnInitializationComplete() {
    log().info("Ads initialization complete.");
}

void sdk::OnInitializationFailed(AdsInitializationError error, std::string message) {
    log().info("Ads initialization failed: " + std::string(adsName(error)) + " - " + message);
}

void sdk::Describe(TypeBuilder<sdk>& type) {
    type.field("_androidGameId", &sdk::_androidGameId)
        .field("_iOSGameId", &sdk::_iOSGameId)
        .field("_testMode", &sdk::_testMode)
        .field("_gameId", &sdk::_gameId)
        .method("InitializeAds", &sdk::InitializeAds);
}
ORBIT_REGISTER_COMPONENT(sdk);

} // namespace orbit
