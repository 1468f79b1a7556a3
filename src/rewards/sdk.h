#pragma once
/// Starts the advertising client once, when its object is created: with the iPhone game identifier on
/// iPhone and the Android one everywhere else, asking for test adverts unless the scene says otherwise.
/// It is its own initialisation listener and logs the outcome; nothing waits for it (the advert buttons
/// load whether or not initialisation succeeded).

#include "platform/scene/Reflection.h"
#include "platform/services/AdsListeners.h"

#include <string>

namespace orbit {

class sdk : public Behaviour, public AdsInitializationListener {
public:
    void Awake() override;

    /// Chooses the game identifier for this device and initialises the advertising client with it.
    void InitializeAds();
    void OnInitializationComplete() override;
    void OnInitializationFailed(AdsInitializationError error, std::string message) override;

    static void Describe(TypeBuilder<sdk>& type);

private:
    std::string _androidGameId; ///< every platform except iPhone
    std::string _iOSGameId;     ///< iPhone
    bool _testMode = true;      ///< asks the client for test adverts
    std::string _gameId;        ///< the identifier chosen at initialisation
};

} // namespace orbit
