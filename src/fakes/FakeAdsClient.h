#pragma once
/// The advertising client for tests and the headless runner: no adverts are
/// fetched or shown. Each request (initialise, load, show) is recorded and
/// waits until a test or script tells what happened; an outcome given while no
/// request of its kind waits goes to the next one. A show stays waiting through
/// its start and click events and ends with completion or failure. By default
/// nothing is ever answered.

#include "fakes/ScriptedAnswers.h"
#include "platform/services/AdsClient.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orbit {

class CompletionQueue;

/// One request as the game made it.
struct AdsRequestRecord {
    enum class Kind { Initialize, Load, Show };
    Kind kind = Kind::Initialize; ///< which request
    std::string id;               ///< the game identifier (Initialize) or the ad-unit identifier
    bool testMode = false;        ///< Initialize only
};

/// The outcome of an initialisation.
struct AdsInitializationAnswer {
    bool complete = true; ///< false: failed with error and message
    AdsInitializationError error = AdsInitializationError::UNKNOWN;
    std::string message;
};

/// The outcome of a load.
struct AdsLoadAnswer {
    bool loaded = true;                  ///< false: failed to load with error and message
    std::optional<std::string> adUnitId; ///< the identifier reported; none: the one requested
    AdsLoadError error = AdsLoadError::UNKNOWN;
    std::string message;
};

/// One event of a show.
struct AdsShowEvent {
    enum class Kind { Start, Click, Complete, Failure };
    Kind kind = Kind::Complete; ///< start and click keep the show open; complete and failure end it
    ShowCompletionState state = ShowCompletionState::COMPLETED; ///< Complete only
    std::optional<std::string> adUnitId;        ///< the identifier reported; none: the requested
    AdsShowError error = AdsShowError::UNKNOWN; ///< Failure only
    std::string message;                        ///< Failure only
};

class FakeAdsClient final : public AdsClient {
public:
    /// Outcomes are posted to `queue`, which must outlive the client.
    explicit FakeAdsClient(CompletionQueue& queue);

    void initialize(std::string gameId, bool testMode, AdsInitializationListener& listener) override;
    void load(std::string adUnitId, AdsLoadListener& listener) override;
    void show(std::string adUnitId, AdsShowListener& listener) override;

    /// Each goes to the oldest waiting request of its kind, or to the next one when none waits.
    void answerInitialization(AdsInitializationAnswer answer);
    void answerLoad(AdsLoadAnswer answer);
    void answerShow(AdsShowEvent event);

    /// Every request made so far, oldest first.
    const std::vector<AdsRequestRecord>& requests() const { return requests_; }
    std::size_t waitingInitializations() { return initializations_.waiting(); }
    std::size_t waitingLoads() { return loads_.waiting(); }
    std::size_t waitingShows() { return shows_.waiting(); }

private:
    template <typename Listener> struct Pending {
        DeliveryGuard guard;
        Listener* listener = nullptr;
        std::string adUnitId;
    };

    CompletionQueue& queue_;
    std::vector<AdsRequestRecord> requests_;
    ScriptedAnswers<Pending<AdsInitializationListener>, AdsInitializationAnswer> initializations_;
    ScriptedAnswers<Pending<AdsLoadListener>, AdsLoadAnswer> loads_;
    ScriptedAnswers<Pending<AdsShowListener>, AdsShowEvent> shows_;
};

} // namespace orbit
