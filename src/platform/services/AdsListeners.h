#pragma once
/// The advertising client's outcomes and the listeners that receive them.
/// Components implement the listeners they need (every call has an empty
/// default) and pass themselves to the AdsClient; a listener that is a
/// component gets no calls once it has been removed. Error kinds and
/// completion states are written into log lines by their names (adsName).

#include <string>
#include <string_view>

namespace orbit {

/// Why initialising the advertising client failed.
enum class AdsInitializationError { UNKNOWN, INTERNAL_ERROR, INVALID_ARGUMENT, AD_BLOCKER_DETECTED };
/// Why loading an advert failed.
enum class AdsLoadError { UNKNOWN, INITIALIZE_FAILED, INTERNAL_ERROR, INVALID_ARGUMENT, NO_FILL, TIMEOUT };
/// Why showing an advert failed.
enum class AdsShowError {
    UNKNOWN,
    NOT_INITIALIZED,
    NOT_READY,
    VIDEO_PLAYER_ERROR,
    INVALID_ARGUMENT,
    NO_CONNECTION,
    ALREADY_SHOWING,
    INTERNAL_ERROR,
    TIMEOUT,
};
/// How a shown advert ended: watched to the end, skipped, or not known.
enum class ShowCompletionState { COMPLETED, SKIPPED, UNKNOWN };

/// The value's own name, e.g. "NO_FILL", "COMPLETED".
std::string_view adsName(AdsInitializationError error);
std::string_view adsName(AdsLoadError error);
std::string_view adsName(AdsShowError error);
std::string_view adsName(ShowCompletionState state);

/// Outcome of AdsClient::initialize.
class AdsInitializationListener {
public:
    virtual ~AdsInitializationListener() = default;
    virtual void OnInitializationComplete() {}
    virtual void OnInitializationFailed(AdsInitializationError /*error*/, std::string /*message*/) {}
};

/// Outcome of AdsClient::load.
class AdsLoadListener {
public:
    virtual ~AdsLoadListener() = default;
    /// An advert for the ad unit is ready to show.
    virtual void OnAdLoaded(std::string /*adUnitId*/) {}
    virtual void OnAdFailedToLoad(std::string /*adUnitId*/, AdsLoadError /*error*/, std::string /*message*/) {
    }
};

/// Progress and outcome of AdsClient::show: start, any clicks, then complete or failure.
class AdsShowListener {
public:
    virtual ~AdsShowListener() = default;
    virtual void OnShowStart(std::string /*adUnitId*/) {}
    virtual void OnShowClick(std::string /*adUnitId*/) {}
    virtual void OnShowComplete(std::string /*adUnitId*/, ShowCompletionState /*state*/) {}
    virtual void OnShowFailure(std::string /*adUnitId*/, AdsShowError /*error*/, std::string /*message*/) {}
};

} // namespace orbit
