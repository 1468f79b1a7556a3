/*
 * Turns the JSON lines of a headless run's script into answers and settings for the fake services,
 * and reports what those fakes have logged. An action checks the line's fields and values and
 * finds the fake behind the service interface before it changes anything, so a refused line leaves
 * the fakes as they were. Answers enter the same ScriptedAnswers that hold the game's requests, so
 * a line may come before or after the request it answers. addServiceActions registers the handlers
 * with the runner under their action names.
 */
#include "fakes/script/ServiceActions.h"

#include "fakes/FakeAdsClient.h"
#include "fakes/FakeDeviceInfo.h"
#include "fakes/FakeGameBackend.h"
#include "fakes/FakeHaptics.h"
#include "fakes/FakeHttpClient.h"
#include "fakes/FakeUrlOpener.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/services/Services.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

namespace orbit {

using json = nlohmann::json;

namespace {

/// Refuses fields a line does not know, so a misspelt field is an error rather than silently ignored.
Status onlyFields(const json& line, std::initializer_list<std::string_view> allowed) {
    for (const auto& item : line.items()) {
        const std::string& key = item.key();
        // These two belong to every script line, so callers list just the fields of their own
        // action.
        if (key == "at" || key == "do") {
            continue;
        }
        bool known = false;
        for (std::string_view name : allowed) {
            known = known || key == name;
        }
        if (!known) {
            std::string names;
            for (std::string_view name : allowed) {
                names += (names.empty() ? "" : ", ") + std::string(name);
            }
            // With body, error and status allowed, a field "bdoy" gives: unknown field "bdoy"
            // (known: body, error, status).
            return Error{"unknown field \"" + key + "\" (known: " + names + ")"};
        }
    }
    return {};
}

// An absent field gives the fallback, while a present one of another type is an error; JSON null
// counts as present and is refused. A caller that must tell an absent text from an empty one has
// to test contains itself.
Result<std::string> textField(const json& object, const char* name, std::string fallback = {}) {
    if (!object.contains(name)) {
        return fallback;
    }
    if (!object[name].is_string()) {
        return Error{std::string("\"") + name + "\" must be a text"};
    }
    return object[name].get<std::string>();
}

Result<std::int32_t> intField(const json& object, const char* name, std::int32_t fallback = 0) {
    if (!object.contains(name)) {
        return fallback;
    }
    const json& value = object[name];
    // The type test comes first because get throws on a text or an object. The range is tested on
    // the 64-bit value before narrowing, so 2147483648 is refused instead of wrapping to a
    // negative number. A value written as 5.0 is refused too, since the parser stores it as
    // floating point.
    if (!value.is_number_integer() || value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
        value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
        return Error{std::string("\"") + name + "\" must be a whole number in 32-bit range"};
    }
    return value.get<std::int32_t>();
}

Result<bool> boolField(const json& object, const char* name, bool fallback) {
    if (!object.contains(name)) {
        return fallback;
    }
    // Nothing is converted: 1 and "true" are both refused.
    if (!object[name].is_boolean()) {
        return Error{std::string("\"") + name + "\" must be true or false"};
    }
    return object[name].get<bool>();
}

// Finds the fake behind a service interface with a checked cast, so a run with another
// implementation installed gets an error naming the service. The returned pointer does not own the
// fake.
template <typename Fake, typename Service> Result<Fake*> fakeOf(Service& service, const char* what) {
    if (auto* fake = dynamic_cast<Fake*>(&service)) {
        return fake;
    }
    return Error{std::string("the ") + what + " service is not the fake; only the fake can be scripted"};
}

/// The enum value whose adsName is `name`.
template <typename Enum, std::size_t N>
Result<Enum> enumNamed(const std::array<Enum, N>& values, const std::string& name, const char* field) {
    // Collects the names passed over, so that when nothing matches it holds the full list for the
    // error text. The comparison is exact, letter case included.
    std::string known;
    for (Enum value : values) {
        if (adsName(value) == name) {
            return value;
        }
        known += (known.empty() ? "" : ", ") + std::string(adsName(value));
    }
    return Error{std::string("\"") + field + "\" '" + name + "' is not one of " + known};
}

// These arrays are the values a script can name. A value missing from its array cannot be scripted
// and is not offered in the error text, so a new enum value has to be added here as well.
constexpr std::array kInitializationErrors{
    AdsInitializationError::UNKNOWN, AdsInitializationError::INTERNAL_ERROR,
    AdsInitializationError::INVALID_ARGUMENT, AdsInitializationError::AD_BLOCKER_DETECTED};
constexpr std::array kLoadErrors{AdsLoadError::UNKNOWN,        AdsLoadError::INITIALIZE_FAILED,
                                 AdsLoadError::INTERNAL_ERROR, AdsLoadError::INVALID_ARGUMENT,
                                 AdsLoadError::NO_FILL,        AdsLoadError::TIMEOUT};
constexpr std::array kShowErrors{AdsShowError::UNKNOWN,          AdsShowError::NOT_INITIALIZED,
                                 AdsShowError::NOT_READY,        AdsShowError::VIDEO_PLAYER_ERROR,
                                 AdsShowError::INVALID_ARGUMENT, AdsShowError::NO_CONNECTION,
                                 AdsShowError::ALREADY_SHOWING,  AdsShowError::INTERNAL_ERROR,
                                 AdsShowError::TIMEOUT};
constexpr std::array kCompletionStates{ShowCompletionState::COMPLETED, ShowCompletionState::SKIPPED,
                                       ShowCompletionState::UNKNOWN};

// ---- http -------------------------------------------------------------------------------------------------

Status httpAction(HeadlessRunner& runner, const json& line) {
    // Scripts the end of one GET, either as a body or as a failed transfer.
    if (Status status = onlyFields(line, {"body", "error", "status"}); !status) {
        return status;
    }
    Result<FakeHttpClient*> fake = fakeOf<FakeHttpClient>(Services::of(runner.engine()).http(), "HTTP");
    if (!fake) {
        return Error{fake.error()};
    }
    // Equal means that both or neither were given. Past this point exactly one is present, so
    // `failed` alone decides how the line is read.
    if (line.contains("body") == line.contains("error")) {
        return Error{"give either a \"body\" (the answer's text) or an \"error\" (a failed transfer)"};
    }
    const bool failed = line.contains("error");
    Result<std::string> text = textField(line, failed ? "error" : "body");
    // A failed transfer has status 0 unless the line gives one; a body has 200.
    Result<std::int32_t> status = intField(line, "status", failed ? 0 : 200);
    if (!text) {
        return Error{text.error()};
    }
    if (!status) {
        return Error{status.error()};
    }
    if (failed) {
        // Built by hand because answerError takes no status, while a line may give one beside its
        // "error".
        HttpResponse response;
        response.isError = true;
        response.error = text.value();
        response.status = status.value();
        fake.value()->answer(std::move(response));
    } else {
        // A status of 400 or more still makes this an error response: a body "gone" with status
        // 404 arrives with isError set and the body kept.
        fake.value()->answerBody(text.value(), status.value());
    }
    return {};
}

// ---- backend ----------------------------------------------------------------------------------------------

struct Outcome {
    // False when the line gives an "error" or says "success": false.
    bool success = true;
    // Empty for a failure scripted without an "error" text.
    std::string errorText;
};

// Settles success and error text together for all kinds of backend answer. With neither field the
// request succeeds; "error" alone makes it fail; "success": false alone makes it fail with an
// empty text.
Result<Outcome> outcomeOf(const json& line) {
    Result<std::string> error = textField(line, "error");
    if (!error) {
        return Error{error.error()};
    }
    // Presence counts, not content: "error": "" is still a failure.
    const bool hasError = line.contains("error");
    Result<bool> success = boolField(line, "success", !hasError);
    if (!success) {
        return Error{success.error()};
    }
    if (hasError && success.value()) {
        return Error{"an \"error\" text means the request failed; drop \"success\": true"};
    }
    return Outcome{success.value(), error.value()};
}

// Reads one leaderboard row. The index serves only to place an error, as in "entries[2]: must be
// an object". Absent numbers become 0 and an absent member_id becomes empty.
Result<LeaderboardEntry> entryOf(const json& item, std::size_t index) {
    const std::string where = "entries[" + std::to_string(index) + "]: ";
    if (!item.is_object()) {
        return Error{where + "must be an object"};
    }
    if (Status status = onlyFields(item, {"rank", "score", "name", "player_id", "member_id"}); !status) {
        return Error{where + status.error()};
    }
    LeaderboardEntry entry;
    Result<std::int32_t> rank = intField(item, "rank");
    Result<std::int32_t> score = intField(item, "score");
    Result<std::int32_t> playerId = intField(item, "player_id");
    Result<std::string> memberId = textField(item, "member_id");
    // Each good field contributes a null pointer and each bad one the address of its error, so the
    // first bad field in this order is reported. The addresses stay valid because the Results
    // outlive the loop.
    for (const std::string* problem :
         {rank ? nullptr : &rank.error(), score ? nullptr : &score.error(),
          playerId ? nullptr : &playerId.error(), memberId ? nullptr : &memberId.error()}) {
        if (problem != nullptr) {
            return Error{where + *problem};
        }
    }
    entry.rank = rank.value();
    entry.score = score.value();
    entry.playerId = playerId.value();
    entry.memberId = memberId.value();
    // A name that is absent (or null) differs from an empty one: the leaderboard shows the player id only for
    // an empty name.
    if (item.contains("name") && !item["name"].is_null()) {
        if (!item["name"].is_string()) {
            return Error{where + "\"name\" must be a text or null"};
        }
        entry.playerName = item["name"].get<std::string>();
    }
    return entry;
}

// Answers a session request. All three values are checked before the fake is touched, so a bad one
// leaves the request waiting for a later line.
Status sessionAnswer(FakeGameBackend& fake, const json& line, const Outcome& outcome) {
    if (Status status =
            onlyFields(line, {"request", "success", "error", "player_id", "player_identifier", "public_uid"});
        !status) {
        return status;
    }
    Result<std::int32_t> playerId = intField(line, "player_id");
    Result<std::string> identifier = textField(line, "player_identifier");
    Result<std::string> publicUid = textField(line, "public_uid");
    if (!playerId) {
        return Error{playerId.error()};
    }
    if (!identifier) {
        return Error{identifier.error()};
    }
    if (!publicUid) {
        return Error{publicUid.error()};
    }
    // Values are matched to the response by position. The two identifiers are both texts, so
    // swapping them would still compile.
    fake.answerSession(
        {outcome.success, outcome.errorText, playerId.value(), identifier.value(), publicUid.value()});
    return {};
}

// The name reported back comes from the line, not from what the game sent; without "name" it is
// empty.
Status nameAnswer(FakeGameBackend& fake, const json& line, const Outcome& outcome) {
    if (Status status = onlyFields(line, {"request", "success", "error", "name"}); !status) {
        return status;
    }
    Result<std::string> name = textField(line, "name");
    if (!name) {
        return Error{name.error()};
    }
    fake.answerName({outcome.success, outcome.errorText, name.value()});
    return {};
}

// Nothing is filled in from the recorded submission: member_id, score and rank are empty or 0
// unless the line gives them.
Status submitAnswer(FakeGameBackend& fake, const json& line, const Outcome& outcome) {
    if (Status status = onlyFields(line, {"request", "success", "error", "member_id", "score", "rank"});
        !status) {
        return status;
    }
    Result<std::string> memberId = textField(line, "member_id");
    Result<std::int32_t> score = intField(line, "score");
    Result<std::int32_t> rank = intField(line, "rank");
    if (!memberId) {
        return Error{memberId.error()};
    }
    if (!score) {
        return Error{score.error()};
    }
    if (!rank) {
        return Error{rank.error()};
    }
    // Score and rank share a type, so their order here is all that keeps them apart.
    fake.answerSubmit({outcome.success, outcome.errorText, memberId.value(), score.value(), rank.value()});
    return {};
}

// Builds the whole list before answering, so one bad entry refuses the line and no partial list
// reaches the game. Without "entries" the list is empty. Entries are also accepted, and passed on,
// with a failed outcome.
Status listAnswer(FakeGameBackend& fake, const json& line, const Outcome& outcome) {
    if (Status status = onlyFields(line, {"request", "success", "error", "entries"}); !status) {
        return status;
    }
    ListLeaderboardResponse response{outcome.success, outcome.errorText, {}};
    if (line.contains("entries")) {
        if (!line["entries"].is_array()) {
            return Error{"\"entries\" must be a list of objects"};
        }
        for (std::size_t i = 0; i < line["entries"].size(); ++i) {
            Result<LeaderboardEntry> entry = entryOf(line["entries"][i], i);
            if (!entry) {
                return Error{entry.error()};
            }
            // Rows keep the script's order; their ranks are neither sorted nor compared.
            response.entries.push_back(std::move(entry.value()));
        }
    }
    fake.answerList(std::move(response));
    return {};
}

// Answers an own-rank request; a success without "rank" or "score" reports 0 for it.
Status rankAnswer(FakeGameBackend& fake, const json& line, const Outcome& outcome) {
    if (Status status = onlyFields(line, {"request", "success", "error", "rank", "score"}); !status) {
        return status;
    }
    Result<std::int32_t> rank = intField(line, "rank");
    Result<std::int32_t> score = intField(line, "score");
    if (!rank) {
        return Error{rank.error()};
    }
    if (!score) {
        return Error{score.error()};
    }
    fake.answerOwnRank({outcome.success, outcome.errorText, rank.value(), score.value()});
    return {};
}

// Routes a line to the handler for its "request". The field check is left to that handler, because
// the permitted fields depend on the kind.
Status backendAction(HeadlessRunner& runner, const json& line) {
    Result<FakeGameBackend*> fake =
        fakeOf<FakeGameBackend>(Services::of(runner.engine()).backend(), "backend");
    if (!fake) {
        return Error{fake.error()};
    }
    Result<std::string> request = textField(line, "request");
    // textField returns an empty text for an absent field, so presence is tested as well; a
    // missing and a wrongly typed "request" then get the same message.
    if (!request || !line.contains("request")) {
        return Error{"\"request\" must be one of session, name, submit, list, rank"};
    }
    // Worked out before the choice of handler, since "success" and "error" mean the same for all
    // five kinds.
    Result<Outcome> outcome = outcomeOf(line);
    if (!outcome) {
        return Error{outcome.error()};
    }
    const std::string& kind = request.value();
    if (kind == "session") {
        return sessionAnswer(*fake.value(), line, outcome.value());
    }
    if (kind == "name") {
        return nameAnswer(*fake.value(), line, outcome.value());
    }
    if (kind == "submit") {
        return submitAnswer(*fake.value(), line, outcome.value());
    }
    if (kind == "list") {
        return listAnswer(*fake.value(), line, outcome.value());
    }
    if (kind == "rank") {
        return rankAnswer(*fake.value(), line, outcome.value());
    }
    return Error{"\"request\" '" + kind + "' is not one of session, name, submit, list, rank"};
}

// ---- ads --------------------------------------------------------------------------------------------------

Status adsAction(HeadlessRunner& runner, const json& line) {
    // Uses "listener" to choose between the initialisation, load and show answers. The texts are
    // read before that choice, so one of the wrong type is refused even where the chosen answer
    // would not use it.
    if (Status status = onlyFields(line, {"listener", "state", "error", "message", "ad_unit"}); !status) {
        return status;
    }
    Result<FakeAdsClient*> fake = fakeOf<FakeAdsClient>(Services::of(runner.engine()).ads(), "advertising");
    if (!fake) {
        return Error{fake.error()};
    }
    Result<std::string> listener = textField(line, "listener");
    Result<std::string> message = textField(line, "message");
    // The fallbacks are names that the enum lookups below accept, so a line may leave out "error"
    // and "state".
    Result<std::string> errorName = textField(line, "error", "UNKNOWN");
    Result<std::string> stateName = textField(line, "state", "COMPLETED");
    Result<std::string> adUnit = textField(line, "ad_unit");
    // All five Results have one type, so a single loop over their addresses checks them without
    // copying.
    for (const auto* field : {&listener, &message, &errorName, &stateName, &adUnit}) {
        if (!*field) {
            return Error{field->error()};
        }
    }
    // Stays unset without "ad_unit", which makes the fake report the identifier that was
    // requested. An explicit "" is passed on as an empty identifier.
    std::optional<std::string> reportedUnit;
    if (line.contains("ad_unit")) {
        reportedUnit = adUnit.value();
    }
    const std::string& kind = listener.value();
    FakeAdsClient& ads = *fake.value();
    if (kind == "initialized" || kind == "init_failed") {
        // Looked up even for "initialized", so a misspelt error name is refused there too; the
        // fake passes the error on only when initialisation failed.
        Result<AdsInitializationError> error = enumNamed(kInitializationErrors, errorName.value(), "error");
        if (!error) {
            return Error{error.error()};
        }
        ads.answerInitialization({kind == "initialized", error.value(), message.value()});
        return {};
    }
    if (kind == "loaded" || kind == "failed") {
        // Each kind has its own error list: NO_FILL can be named for a load but not for a show.
        Result<AdsLoadError> error = enumNamed(kLoadErrors, errorName.value(), "error");
        if (!error) {
            return Error{error.error()};
        }
        ads.answerLoad({kind == "loaded", reportedUnit, error.value(), message.value()});
        return {};
    }
    // What remains is a show event or an unknown listener. The event goes out only after the chain
    // below, so an unknown name returns its error without answering a show.
    AdsShowEvent event;
    event.adUnitId = reportedUnit;
    event.message = message.value();
    if (kind == "start") {
        // Start and click leave the show waiting, so a "start" line followed by a "complete" line
        // reaches the same show.
        event.kind = AdsShowEvent::Kind::Start;
    } else if (kind == "click") {
        event.kind = AdsShowEvent::Kind::Click;
    } else if (kind == "complete") {
        // The state is looked up only here because the other show events do not report one.
        Result<ShowCompletionState> state = enumNamed(kCompletionStates, stateName.value(), "state");
        if (!state) {
            return Error{state.error()};
        }
        event.kind = AdsShowEvent::Kind::Complete;
        event.state = state.value();
    } else if (kind == "show_failed") {
        Result<AdsShowError> error = enumNamed(kShowErrors, errorName.value(), "error");
        if (!error) {
            return Error{error.error()};
        }
        event.kind = AdsShowEvent::Kind::Failure;
        event.error = error.value();
    } else {
        return Error{"\"listener\" must be one of initialized, init_failed, loaded, failed, start, click, "
                     "complete, show_failed"};
    }
    ads.answerShow(std::move(event));
    return {};
}

// ---- device -----------------------------------------------------------------------------------------------

Status deviceAction(HeadlessRunner& runner, const json& line) {
    // Changes the device at once; unlike the answers above, nothing has to be waiting for it.
    if (Status status = onlyFields(line, {"iphone", "platform"}); !status) {
        return status;
    }
    Result<FakeDeviceInfo*> fake = fakeOf<FakeDeviceInfo>(Services::of(runner.engine()).device(), "device");
    if (!fake) {
        return Error{fake.error()};
    }
    // Each setter writes both the iPhone flag and the platform name, so giving the two fields
    // together would let one overwrite the other. "iphone": true names the platform iOS and false
    // names it Android.
    if (line.contains("iphone") == line.contains("platform")) {
        return Error{"give either \"iphone\" (true or false) or a \"platform\" name"};
    }
    if (line.contains("iphone")) {
        Result<bool> iPhone = boolField(line, "iphone", false);
        if (!iPhone) {
            return Error{iPhone.error()};
        }
        fake.value()->setIPhone(iPhone.value());
        return {};
    }
    Result<std::string> platform = textField(line, "platform");
    if (!platform) {
        return Error{platform.error()};
    }
    // The name also sets the flag: "iOS" makes the device an iPhone, and another name makes it not
    // one.
    fake.value()->setPlatformName(platform.value());
    return {};
}

// ---- record -----------------------------------------------------------------------------------------------

json timeoutJson(const std::optional<double>& seconds) {
    // Null stands for no limit, which keeps it distinct from a limit of 0.
    return seconds ? json(*seconds) : json(nullptr);
}

// Gathers the fakes' logs into one object keyed by service. Reading does not empty them, so a
// later record repeats the earlier entries. A service that is not a fake is left out without an
// error, unlike in the answering actions.
json recordOf(Services& services, const std::string& which) {
    json out = json::object();
    // An empty name selects every service.
    auto wanted = [&](const char* name) { return which.empty() || which == name; };
    if (auto* http = dynamic_cast<FakeHttpClient*>(&services.http()); http != nullptr && wanted("http")) {
        json list = json::array();
        for (const HttpRequestRecord& request : http->requests()) {
            // nlohmann turns these braces into an object because each inner pair begins with a
            // text; otherwise it would build an array.
            list.push_back({{"url", request.url}, {"timeout", timeoutJson(request.timeoutSeconds)}});
        }
        out["http"] = std::move(list);
    }
    if (auto* backend = dynamic_cast<FakeGameBackend*>(&services.backend());
        backend != nullptr && wanted("backend")) {
        json scores = json::array();
        for (const ScoreSubmission& s : backend->scoresSubmitted()) {
            scores.push_back(
                {{"leaderboard_id", s.leaderboardId}, {"member_id", s.memberId}, {"score", s.score}});
        }
        json lists = json::array();
        for (const LeaderboardListRequest& l : backend->listRequests()) {
            lists.push_back({{"leaderboard_id", l.leaderboardId}, {"count", l.count}});
        }
        // Sessions are a bare count because the fake logs no details for them, while own_ranks
        // lists the leaderboard ids asked for.
        out["backend"] = {{"sessions", backend->sessionRequests()},
                          {"names", backend->namesSet()},
                          {"scores", std::move(scores)},
                          {"lists", std::move(lists)},
                          {"own_ranks", backend->ownRankRequests()}};
    }
    if (auto* ads = dynamic_cast<FakeAdsClient*>(&services.ads()); ads != nullptr && wanted("ads")) {
        json list = json::array();
        for (const AdsRequestRecord& request : ads->requests()) {
            // The keys follow the kind of request: the stored id is written as game_id for an
            // initialisation and as ad_unit for a load or show.
            switch (request.kind) {
            case AdsRequestRecord::Kind::Initialize:
                list.push_back(
                    {{"request", "initialize"}, {"game_id", request.id}, {"test_mode", request.testMode}});
                break;
            case AdsRequestRecord::Kind::Load:
                list.push_back({{"request", "load"}, {"ad_unit", request.id}});
                break;
            case AdsRequestRecord::Kind::Show:
                list.push_back({{"request", "show"}, {"ad_unit", request.id}});
                break;
            }
        }
        out["ads"] = std::move(list);
    }
    if (auto* haptics = dynamic_cast<FakeHaptics*>(&services.haptics());
        haptics != nullptr && wanted("haptics")) {
        json list = json::array();
        for (const HapticCall& call : haptics->calls()) {
            // Writes just the values this kind of call was given; the remaining fields of a
            // HapticCall hold their defaults.
            switch (call.kind) {
            case HapticCall::Kind::Constant:
                list.push_back({{"call", "constant"},
                                {"amplitude", call.amplitude},
                                {"frequency", call.frequency},
                                {"duration", call.durationSeconds}});
                break;
            case HapticCall::Kind::Emphasis:
                list.push_back(
                    {{"call", "emphasis"}, {"amplitude", call.amplitude}, {"frequency", call.frequency}});
                break;
            case HapticCall::Kind::Preset:
                list.push_back({{"call", "preset"}, {"preset", hapticPresetName(call.preset)}});
                break;
            }
        }
        out["haptics"] = std::move(list);
    }
    if (auto* urls = dynamic_cast<FakeUrlOpener*>(&services.urlOpener()); urls != nullptr && wanted("urls")) {
        out["urls"] = urls->opened();
    }
    return out;
}

// Adds a snapshot of the logs to the run's output. On frame 12, service "urls" with nothing opened
// gives {"frame": 12, "services": {"urls": []}}.
Status recordAction(HeadlessRunner& runner, const json& line) {
    if (Status status = onlyFields(line, {"service"}); !status) {
        return status;
    }
    Result<std::string> which = textField(line, "service");
    if (!which) {
        return Error{which.error()};
    }
    // The device is absent because its fake keeps no log. These names must match the ones recordOf
    // tests, or an accepted name would yield an empty object.
    constexpr std::array<std::string_view, 5> kServices{"http", "backend", "ads", "haptics", "urls"};
    // An absent or empty "service" passes and records everything.
    if (!which.value().empty() &&
        std::find(kServices.begin(), kServices.end(), which.value()) == kServices.end()) {
        return Error{"\"service\" '" + which.value() + "' is not one of http, backend, ads, haptics, urls"};
    }
    runner.addOutput(
        {{"frame", runner.frame()}, {"services", recordOf(Services::of(runner.engine()), which.value())}});
    return {};
}

} // namespace

// Registers the five actions. The field lists repeat what the handlers give to onlyFields, so a
// new field has to be added in both places.
void addServiceActions(HeadlessRunner& runner) {
    runner.addAction("http", {"body", "error", "status"}, httpAction);
    // Which of these a backend line may give depends on its "request"; the action checks that when it runs.
    runner.addAction("backend",
                     {"request", "success", "error", "player_id", "player_identifier", "public_uid", "name",
                      "member_id", "score", "rank", "entries"},
                     backendAction);
    runner.addAction("ads", {"listener", "state", "error", "message", "ad_unit"}, adsAction);
    runner.addAction("device", {"iphone", "platform"}, deviceAction);
    runner.addAction("record", {"service"}, recordAction);
}

} // namespace orbit
