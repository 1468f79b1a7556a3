#pragma once
/// The advertising client of the desktop game: no advertising network is reachable from a desktop build,
/// so it shows the game's own adverts ("house adverts", one of our rockets or planets) and answers like a
/// network client would. Initialising answers completed (or fails, when the settings say so); a load takes
/// a short delay and answers loaded (or failed to load); a show puts a full-screen advert up over the game
/// and pauses game time until it ends. While it is up a press on it opens the game's page (and reports a
/// click); it can be skipped at once, and closed once its countdown has run out, which reports it watched
/// to the end. A show with nothing loaded for the unit, or while an advert is up, answers show failed.
///
/// Timers run on a real clock, since game time stands still while an advert is up, and advance only in
/// update(): whoever drives the frames calls it once per frame, before the engine's frame. Answers reach
/// the listeners through the engine's completion queue, at the start of the next frame; a listener that is
/// a component gets nothing once it has been removed. Whoever draws the game draws showing() over it.

#include "platform/services/AdsClient.h"
#include "platform/services/DeliveryGuard.h"
#include "services/HouseAdverts.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orbit {

class Engine;

/// How the house client behaves; the defaults are the desktop game's.
struct HouseAdsSettings {
    /// A failure the client answers with instead of succeeding.
    /// Always made whole, as {error, message}. (clang 14 cannot compile reads of the member when it has a
    /// default initialiser.)
    template <typename Kind> struct Failure {
        Kind error;
        std::string message;
    };

    double initializationDelaySeconds = 0.2; ///< from initialize to its answer
    double loadDelaySeconds = 0.6;           ///< from load to its answer
    double countdownSeconds = 5;             ///< how long an advert runs before it may be closed
    bool closeWhenFinished = false;          ///< end as watched when the countdown ends (no one to press)
    std::string pageUrl = "https://orbitsling.example/";                  ///< what a press on an advert opens
    std::optional<Failure<AdsInitializationError>> initializationFailure; ///< initialising fails so
    std::optional<Failure<AdsLoadError>> loadFailure;                     ///< every load fails so

    /// No delays and no countdown, and an advert closes itself: for runs that nobody watches.
    static HouseAdsSettings instant();
};

/// The advert on screen, for drawing.
struct ShownHouseAdvert {
    std::string adUnitId;
    HouseAdvert advert;          ///< what it shows
    bool testMode = false;       ///< the game asked for test adverts: the advert says so
    double secondsLeft = 0;      ///< of the countdown; 0 once it may be closed
    double countdownSeconds = 0; ///< the whole countdown
};

class HouseAdsClient final : public AdsClient {
public:
    using Clock = std::function<double()>;

    /// Answers through `engine`'s services, whose URL opener it uses for presses; `clock` gives real
    /// seconds (empty: the steady clock). The engine must outlive the client.
    HouseAdsClient(Engine& engine, HouseAdsSettings settings = {}, Clock clock = {});
    ~HouseAdsClient() override;
    HouseAdsClient(const HouseAdsClient&) = delete;
    HouseAdsClient& operator=(const HouseAdsClient&) = delete;

    void initialize(std::string gameId, bool testMode, AdsInitializationListener& listener) override;
    void load(std::string adUnitId, AdsLoadListener& listener) override;
    void show(std::string adUnitId, AdsShowListener& listener) override;

    /// Answers what is due by the clock and runs the countdown of the advert that is up. Game thread.
    void update();

    /// The advert that is up, or nothing.
    const std::optional<ShownHouseAdvert>& showing() const { return shown_; }
    /// A press on the advert: opens the game's page and reports a click. Nothing when no advert is up.
    void press();
    /// Ends the advert that is up as skipped; nothing when none is up or it may already be closed.
    void skip();
    /// Ends the advert that is up as watched to the end, once its countdown has run out; false otherwise.
    bool close();

private:
    struct DueAnswer {
        double at = 0;
        std::function<void()> post; ///< queues the answer
    };

    double now() const;
    void end(ShowCompletionState state);

    Engine& engine_;
    HouseAdsSettings settings_;
    Clock clock_;
    bool testMode_ = false;
    std::vector<DueAnswer> due_;
    std::set<std::string> loaded_;
    std::size_t shownCount_ = 0;
    std::optional<ShownHouseAdvert> shown_;
    AdsShowListener* showListener_ = nullptr;
    double shownAt_ = 0;
    std::optional<DeliveryGuard> showGuard_;
};

} // namespace orbit
