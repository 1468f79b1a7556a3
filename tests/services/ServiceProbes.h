#pragma once
// Components that use the services the way game components do, for the service tests.

#include "platform/scene/Reflection.h"
#include "platform/services/AdsListeners.h"

#include <string>

namespace orbit::test {

/// Makes one request in Start (and again on Ask) and keeps what the answer said.
class ServiceProbe : public Behaviour {
public:
    std::string request;  ///< session, name, submit, list or http; empty: none in Start
    std::string argument; ///< the name to set, the member id to submit under, or the address to get
    int answers = 0;      ///< completion handlers run so far
    bool success = false;
    std::string errorText;
    int playerId = 0; ///< session answers
    std::string
        result; ///< name answers: the name; list answers: "rank:name:score:member" per entry; http: body

    void Start() override { Ask(); }
    void Ask();

    static void Describe(TypeBuilder<ServiceProbe>& type);
};

/// Initialises the advertising client and loads an advert in Start; shows it on Show. Writes every listener
/// call into `events`, one "Call(arguments);" after another.
class AdsProbe : public Behaviour,
                 public AdsInitializationListener,
                 public AdsLoadListener,
                 public AdsShowListener {
public:
    std::string adUnit = "Rewarded_Android";
    std::string events;

    void Start() override;
    void Show();

    void OnInitializationComplete() override;
    void OnInitializationFailed(AdsInitializationError error, std::string message) override;
    void OnAdLoaded(std::string adUnitId) override;
    void OnAdFailedToLoad(std::string adUnitId, AdsLoadError error, std::string message) override;
    void OnShowStart(std::string adUnitId) override;
    void OnShowClick(std::string adUnitId) override;
    void OnShowComplete(std::string adUnitId, ShowCompletionState state) override;
    void OnShowFailure(std::string adUnitId, AdsShowError error, std::string message) override;

    static void Describe(TypeBuilder<AdsProbe>& type);
};

} // namespace orbit::test
