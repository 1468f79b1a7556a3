/*
 * Makes backend, HTTP and advert requests from scene components and keeps the answers in fields
 * that tests and scripts can read. ServiceProbe::Ask chooses the call from the text in `request`;
 * its handlers first store the outcome through one shared lambda, then copy the payload they need.
 * AdsProbe passes itself as the listener when it initialises, loads and shows, and its callbacks
 * append to `events` in order of arrival. Both components are registered, so scene data can create
 * them by type name.
 */
#include "ServiceProbes.h"

#include "platform/scene/Engine.h"
#include "platform/services/Services.h"

namespace orbit::test {

void ServiceProbe::Ask() {
    Services& services = Services::of(engine());
    // The handlers run after Ask has returned, so each captures its own copy of this lambda; a
    // reference would dangle.
    auto keep = [this](bool ok, const std::string& error) {
        ++answers;
        success = ok;
        errorText = error;
    };
    // A text that matches no branch, the empty one included, makes no request and leaves `answers`
    // unchanged.
    if (request == "session") {
        services.backend().startGuestSession(*this, [this, keep](const GuestSessionResponse& r) {
            keep(r.success, r.errorText);
            playerId = r.playerId;
        });
    } else if (request == "name") {
        services.backend().setPlayerName(argument, *this, [this, keep](const SetPlayerNameResponse& r) {
            keep(r.success, r.errorText);
            result = r.name;
        });
    } else if (request == "submit") {
        // Leaderboard 9904 and score 12 are fixed here, and the tests compare the recorded
        // submission with them. `result` is not touched by this answer.
        services.backend().submitScore(9904, argument, 12, *this, [keep](const SubmitScoreResponse& r) {
            keep(r.success, r.errorText);
        });
    } else if (request == "list") {
        services.backend().listLeaderboard(9904, 10, *this, [this, keep](const ListLeaderboardResponse& r) {
            keep(r.success, r.errorText);
            // Cleared first, so a repeated Ask replaces the earlier list instead of adding to it.
            result.clear();
            for (const LeaderboardEntry& e : r.entries) {
                result += std::to_string(e.rank) + ":" + e.playerName.value_or("<none>") + ":" +
                          std::to_string(e.score) + ":" + e.memberId + ";";
            }
        });
    } else if (request == "http") {
        services.http().get(argument, 3.0, *this, [this, keep](const HttpResponse& r) {
            // HttpResponse reports failure, so the flag is inverted to fit `success`. The body is
            // stored in either case.
            keep(!r.isError, r.error);
            result = r.body;
        });
    }
}

// These names are what scene data sets and what a script's get_field and call lines look up, so
// renaming one breaks the tests' JSON.
void ServiceProbe::Describe(TypeBuilder<ServiceProbe>& type) {
    type.field("request", &ServiceProbe::request)
        .field("argument", &ServiceProbe::argument)
        .field("answers", &ServiceProbe::answers)
        .field("success", &ServiceProbe::success)
        .field("errorText", &ServiceProbe::errorText)
        .field("playerId", &ServiceProbe::playerId)
        .field("result", &ServiceProbe::result)
        .method("Ask", &ServiceProbe::Ask);
}
ORBIT_REGISTER_COMPONENT(ServiceProbe);

void AdsProbe::Start() {
    AdsClient& ads = Services::of(engine()).ads();
    // The load follows at once, without waiting for the initialisation to be answered; the advert
    // test expects the two requests in this order.
    ads.initialize("game-1", true, *this);
    ads.load(adUnit, *this);
}

void AdsProbe::Show() {
    Services::of(engine()).ads().show(adUnit, *this);
}

void AdsProbe::OnInitializationComplete() {
    events += "InitComplete;";
}

void AdsProbe::OnInitializationFailed(AdsInitializationError error, std::string message) {
    events += "InitFailed(" + std::string(adsName(error)) + "," + message + ");";
}

void AdsProbe::OnAdLoaded(std::string adUnitId) {
    events += "Loaded(" + adUnitId + ");";
}

void AdsProbe::OnAdFailedToLoad(std::string adUnitId, AdsLoadError error, std::string message) {
    events += "LoadFailed(" + adUnitId + "," + std::string(adsName(error)) + "," + message + ");";
}

void AdsProbe::OnShowStart(std::string adUnitId) {
    events += "Start(" + adUnitId + ");";
}

void AdsProbe::OnShowClick(std::string adUnitId) {
    events += "Click(" + adUnitId + ");";
}

// The state is written by its name, for example "Complete(Rewarded_Android,SKIPPED);".
void AdsProbe::OnShowComplete(std::string adUnitId, ShowCompletionState state) {
    events += "Complete(" + adUnitId + "," + std::string(adsName(state)) + ");";
}

void AdsProbe::OnShowFailure(std::string adUnitId, AdsShowError error, std::string message) {
    events += "ShowFailed(" + adUnitId + "," + std::string(adsName(error)) + "," + message + ");";
}

void AdsProbe::Describe(TypeBuilder<AdsProbe>& type) {
    type.field("adUnit", &AdsProbe::adUnit)
        .field("events", &AdsProbe::events)
        .method("Show", &AdsProbe::Show);
}
ORBIT_REGISTER_COMPONENT(AdsProbe);

} // namespace orbit::test
