/*
 * Turns the advertising enums into text for log lines, one adsName overload per enum. The switches
 * have no default, so a compiler that warns about unhandled enumerators can point at a name left
 * out after an enum grows. The returned views refer to string literals and stay valid for the
 * whole run.
 */
#include "platform/services/AdsListeners.h"

namespace orbit {

std::string_view adsName(AdsInitializationError error) {
    switch (error) {
    case AdsInitializationError::UNKNOWN:
        return "UNKNOWN";
    case AdsInitializationError::INTERNAL_ERROR:
        return "INTERNAL_ERROR";
    case AdsInitializationError::INVALID_ARGUMENT:
        return "INVALID_ARGUMENT";
    case AdsInitializationError::AD_BLOCKER_DETECTED:
        return "AD_BLOCKER_DETECTED";
    }
    // Reached by a value outside the enumerators, such as static_cast<AdsInitializationError>(7);
    // without this return the function would end with no value.
    return "UNKNOWN";
}

std::string_view adsName(AdsLoadError error) {
    switch (error) {
    case AdsLoadError::UNKNOWN:
        return "UNKNOWN";
    case AdsLoadError::INITIALIZE_FAILED:
        return "INITIALIZE_FAILED";
    case AdsLoadError::INTERNAL_ERROR:
        return "INTERNAL_ERROR";
    case AdsLoadError::INVALID_ARGUMENT:
        return "INVALID_ARGUMENT";
    case AdsLoadError::NO_FILL:
        return "NO_FILL";
    case AdsLoadError::TIMEOUT:
        return "TIMEOUT";
    }
    return "UNKNOWN";
}

// TIMEOUT and some other names also occur among the load errors, so the text alone doesn't tell
// which request failed.
std::string_view adsName(AdsShowError error) {
    switch (error) {
    case AdsShowError::UNKNOWN:
        return "UNKNOWN";
    case AdsShowError::NOT_INITIALIZED:
        return "NOT_INITIALIZED";
    case AdsShowError::NOT_READY:
        return "NOT_READY";
    case AdsShowError::VIDEO_PLAYER_ERROR:
        return "VIDEO_PLAYER_ERROR";
    case AdsShowError::INVALID_ARGUMENT:
        return "INVALID_ARGUMENT";
    case AdsShowError::NO_CONNECTION:
        return "NO_CONNECTION";
    case AdsShowError::ALREADY_SHOWING:
        return "ALREADY_SHOWING";
    case AdsShowError::INTERNAL_ERROR:
        return "INTERNAL_ERROR";
    case AdsShowError::TIMEOUT:
        return "TIMEOUT";
    }
    return "UNKNOWN";
}

// Zero is COMPLETED here, unlike in the error enums, so a value-initialised state is named
// COMPLETED, not UNKNOWN.
std::string_view adsName(ShowCompletionState state) {
    switch (state) {
    case ShowCompletionState::COMPLETED:
        return "COMPLETED";
    case ShowCompletionState::SKIPPED:
        return "SKIPPED";
    case ShowCompletionState::UNKNOWN:
        return "UNKNOWN";
    }
    return "UNKNOWN";
}

} // namespace orbit
