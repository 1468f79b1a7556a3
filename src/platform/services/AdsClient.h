#pragma once
/// The advertising client: initialise once, then load and show rewarded
/// adverts by ad-unit identifier. Outcomes reach the listener given with each
/// request, on the game thread, in a frame after the request; a listener that
/// is a component receives nothing once it has been removed. A listener that
/// is not a component must outlive the Services that hold this client.

#include "platform/services/AdsListeners.h"

#include <string>

namespace orbit {

class AdsClient {
public:
    virtual ~AdsClient() = default;

    /// Starts the client for `gameId`; `testMode` asks for test adverts. Game thread.
    virtual void initialize(std::string gameId, bool testMode, AdsInitializationListener& listener) = 0;
    /// Loads an advert for `adUnitId`; answered with loaded or failed to load. Game thread.
    virtual void load(std::string adUnitId, AdsLoadListener& listener) = 0;
    /// Shows the loaded advert of `adUnitId`; reports start, clicks, then completion or failure. Game thread.
    virtual void show(std::string adUnitId, AdsShowListener& listener) = 0;
};

} // namespace orbit
