/*
 * Answers the game's HTTP API. handle() is the way in: it asks storageWait() whether the request
 * may wait on storage, runs upkeep if so, then lets dispatch() match path and method and call one
 * handler. A check that fails throws ApiFailure, which handle() turns into a JSON error with its
 * status; storage exceptions become 500 or 503. Handlers acting for a player take that player from
 * authenticate(), not from the body, and are limited through takeFromBucket(). What lasts between
 * requests lies in the storage, the clock and the time of the next upkeep round.
 */
#include "server/GameApi.h"

#include "server/NameRules.h"
#include "server/Secrets.h"
#include "server/TimeText.h"

#include <algorithm>
#include <arpa/inet.h>
#include <bitset>
#include <charconv>
#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace orbit::server {
namespace {

using nlohmann::json;

// The game makes a device id of 32 lowercase hex digits from 128 random bits; a shorter or readable id
// would be guessed, and whoever guesses it plays as that player.
constexpr std::size_t kMinDeviceIdDigits = 32;
// startSession() writes both length limits out in its refusal text, so a change here or above must
// be made there too.
constexpr std::size_t kMaxDeviceIdDigits = 128;
// 32 random hex digits show fewer than six different digits about once in 10^12 ids; "0000...",
// "abab..." and the like do so always.
constexpr std::size_t kMinDistinctDeviceIdDigits = 6;
// Fits a signed 32-bit integer (at most 2,147,483,647), which submitScore() relies on when it
// narrows the checked score.
constexpr std::int64_t kMaxScore = 1'000'000'000;
// The refusal in topScores() spells this number out, so the two change together.
constexpr int kMaxTopCount = 100;
constexpr int kTokenBytes = 32;
constexpr int kPublicUidBytes = 8;
// Abuse-limit buckets unused this long are full again under any rule worth having.
constexpr double kBucketMemorySeconds = 24 * 60 * 60;
// Removals go in batches, so no request that runs them waits long; a few batches a round.
constexpr int kRemovalBatchesPerRound = 10;
// maintainIfDue() reads a smaller count as "nothing left". It is not passed to the storage: were
// the storage to remove fewer than this at a time, each round would stop after its first batch.
constexpr std::int64_t kRemovalBatch = 1000;

/// A refused request; handle() turns it into the error answer.
struct ApiFailure {
    int status;
    std::string code;
    std::string message;
};

ApiResponse jsonAnswer(const json& body) {
    return {200, "application/json", body.dump(), {}};
}

ApiResponse errorAnswer(int status, std::string_view code, std::string_view message) {
    return {status, "application/json", errorBody(code, message), {}};
}

json parseObject(const std::string& body) {
    // With exceptions turned off, bad text gives a discarded value instead of a throw, so the
    // client gets a 400 rather than the 500 that handle() makes of a std::exception.
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded()) {
        throw ApiFailure{400, "invalid_json", "the request body is not valid JSON"};
    }
    if (!parsed.is_object()) {
        throw ApiFailure{400, "invalid_json", "the request body must be a JSON object"};
    }
    return parsed;
}

// Returns a reference into the object, so the caller must keep the parsed body alive while using
// it. A field holding null counts as present, which setTestClock() needs to tell "release the
// clock" from a forgotten field.
const json& requiredField(const json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end()) {
        throw ApiFailure{400, "missing_field", std::string("the field \"") + name + "\" is missing"};
    }
    return *found;
}

std::optional<std::int32_t> parseInt32(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12x" stops early and is refused, as are empty text, a
    // leading plus or space, and 2147483648, which overflows. A minus sign does parse, so callers
    // check the lower bound themselves.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> bearerToken(const std::string& authorization) {
    static constexpr std::string_view kScheme = "Bearer ";
    // The scheme is compared with its exact case and one space. "Bearer " with nothing after it
    // counts as no token, so the caller is told the session is missing, not unknown.
    if (authorization.size() <= kScheme.size() || authorization.compare(0, kScheme.size(), kScheme) != 0) {
        return std::nullopt;
    }
    return authorization.substr(kScheme.size());
}

bool wellMadeDeviceId(const std::string& id) {
    if (id.size() < kMinDeviceIdDigits || id.size() > kMaxDeviceIdDigits) {
        return false;
    }
    // One bit per hex digit value that occurs. An id of "abab..." sets only bits 10 and 11, so its
    // count of 2 falls short of 6 although its length is right.
    std::bitset<16> seen;
    for (const char c : id) {
        if (c >= '0' && c <= '9') {
            seen.set(static_cast<std::size_t>(c - '0'));
        } else if (c >= 'a' && c <= 'f') {
            seen.set(static_cast<std::size_t>(c - 'a' + 10));
        } else {
            // Capital letters are refused rather than folded, so the same id cannot arrive in two
            // spellings and give two digests, hence two players.
            return false;
        }
    }
    return seen.count() >= kMinDistinctDeviceIdDigits;
}

/// The part of a client address one subscriber holds: the address for IPv4, the /64 network for IPv6
/// (a single home or phone is given a whole /64 and picks addresses in it at will).
std::string addressGroup(const std::string& address) {
    in6_addr ip6{};
    if (inet_pton(AF_INET6, address.c_str(), &ip6) != 1) {
        // Text that is not an IPv6 address, IPv4 included, is its own group unchanged.
        return address;
    }
    if (IN6_IS_ADDR_V4MAPPED(&ip6)) {
        return address.substr(address.rfind(':') + 1);
    }
    // Clears the last 8 of the 16 address bytes, the half a subscriber chooses freely. Writing the
    // result back with inet_ntop also gives one spelling for a network, however the client's
    // address was written, so its requests meet in one bucket.
    std::fill(std::begin(ip6.s6_addr) + 8, std::end(ip6.s6_addr), 0);
    char text[INET6_ADDRSTRLEN];
    inet_ntop(AF_INET6, &ip6, text, sizeof text);
    return std::string(text) + "/64";
}

// A player without a name gets an explicit null, so the "name" field is present in the answer
// either way.
json nameValue(const std::optional<std::string>& name) {
    return name ? json(*name) : json(nullptr);
}

} // namespace

// Builds {"error": {"code": ..., "message": ...}}, the one shape errorAnswer() gives to refusals.
std::string errorBody(std::string_view code, std::string_view message) {
    return json{{"error", {{"code", code}, {"message", message}}}}.dump();
}

bool isApiPath(std::string_view path) {
    // Matching "/v1/" with its slash keeps a path such as "/v1x" out. The test clock's path counts
    // even when the setting is off; dispatch() then answers it with 404.
    return path == "/v1" || path.starts_with("/v1/") || path == "/Time.php" || path == "/health" ||
           path == "/test/clock";
}

// What dispatch() found for a path: the handler to call, the method it takes, and the board's id,
// which stays 0 on routes without a board.
struct GameApi::Route {
    enum class Kind { Session, Name, Scores, Top, Me, Time, Health, TestClock };
    Kind kind;
    const char* method;
    std::int32_t leaderboardId = 0;
};

GameApi::GameApi(Storage& storage, ServerClock& clock, ApiSettings settings, LogLine log)
    : storage_(storage), clock_(clock), settings_(settings), log_(std::move(log)) {}

ApiResponse GameApi::handle(const ApiRequest& request) {
    try {
        // Upkeep runs only where waiting is allowed: never for the clock, nor on a transport's own thread.
        if (storageWait(request) == StorageWait::Long) {
            maintainIfDue();
        }
        return dispatch(request);
    } catch (const ApiFailure& failure) {
        // ApiFailure does not derive from std::exception, so the handlers below would not catch it
        // and the refusal would leave handle() as an exception.
        return errorAnswer(failure.status, failure.code, failure.message);
    } catch (const StorageUnavailable& error) {
        // The exception's own words go to the log only; the client gets a fixed text, here and in
        // the handlers below.
        log_(std::string("storage unavailable: ") + error.what());
        return errorAnswer(503, "storage_unavailable",
                           "the server's storage did not answer in time; try again later");
    } catch (const StorageError& error) {
        log_(std::string("storage error: ") + error.what());
        return errorAnswer(500, "storage_error", "the server could not use its storage; try again later");
    } catch (const std::exception& error) {
        log_(std::string("internal error: ") + error.what());
        return errorAnswer(500, "internal_error", "the server failed to handle the request");
    }
}

// Tells from path and method alone how long a request may wait on storage, before anything has
// touched it. None is for the clock, Brief for a top list the storage says it can read at once,
// and Long for the rest, so a new route is Long, with upkeep, unless it gets a case here.
GameApi::StorageWait GameApi::storageWait(const ApiRequest& request) const {
    if (request.path == "/Time.php") {
        return StorageWait::None;
    }
    static constexpr std::string_view kBoards = "/v1/leaderboards/";
    static constexpr std::string_view kTop = "/top";
    const std::string_view path = request.path;
    // Only one path segment may stand between the prefix and "/top", matching what dispatch()
    // takes as a top list: "/v1/leaderboards/9904/top" qualifies, "/v1/leaderboards/9904/x/top"
    // does not.
    const bool topList = path.starts_with(kBoards) && path.ends_with(kTop) &&
                         path.substr(kBoards.size(), path.size() - kBoards.size() - kTop.size()).find('/') ==
                             std::string_view::npos;
    if (topList && (request.method == "GET" || request.method == "HEAD") && storage_.readsTopAtOnce()) {
        return StorageWait::Brief;
    }
    return StorageWait::Long;
}

ApiResponse GameApi::dispatch(const ApiRequest& request) {
    using Kind = Route::Kind;
    std::optional<Route> route;
    const std::string& path = request.path;
    static constexpr std::string_view kBoards = "/v1/leaderboards/";
    if (path == "/v1/session") {
        route = Route{Kind::Session, "POST"};
    } else if (path == "/v1/player/name") {
        route = Route{Kind::Name, "POST"};
    } else if (path == "/Time.php") {
        route = Route{Kind::Time, "GET"};
    } else if (path == "/health") {
        route = Route{Kind::Health, "GET"};
    } else if (path == "/test/clock" && settings_.allowTestClock) {
        // With the setting off this branch is passed over and no later one matches, so the route
        // answers 404 as if it did not exist.
        route = Route{Kind::TestClock, "POST"};
    } else if (path.starts_with(kBoards)) {
        const std::string_view rest = std::string_view(path).substr(kBoards.size());
        // For "/v1/leaderboards/9904/top" the rest is "9904/top": the slash is at 4, the id is
        // "9904" and the action "top". A further slash stays in the action, which then matches
        // nothing and ends as not_found.
        const std::size_t slash = rest.find('/');
        if (slash != std::string_view::npos) {
            const std::string_view action = rest.substr(slash + 1);
            std::optional<Route> board;
            if (action == "scores") {
                board = Route{Kind::Scores, "POST"};
            } else if (action == "top") {
                board = Route{Kind::Top, "GET"};
            } else if (action == "me") {
                board = Route{Kind::Me, "GET"};
            }
            if (board) {
                // The id is read only once the action is known, so "x/top" is an unknown
                // leaderboard while "x/other" is no route at all. Ids from 1 up pass here; whether
                // such a board exists is left to requireLeaderboard() in the handler.
                const auto id = parseInt32(rest.substr(0, slash));
                if (!id || *id <= 0) {
                    throw ApiFailure{404, "unknown_leaderboard",
                                     "there is no leaderboard \"" + std::string(rest.substr(0, slash)) +
                                         "\""};
                }
                board->leaderboardId = *id;
                route = board;
            }
        }
    }
    if (!route) {
        throw ApiFailure{404, "not_found", "there is no route " + path};
    }
    // The route's method is a plain character pointer; without the string_view, == would compare
    // addresses instead of text. HEAD is let through wherever GET is taken.
    const bool getLike = std::string_view(route->method) == "GET" && request.method == "HEAD";
    if (request.method != route->method && !getLike) {
        ApiResponse refused = errorAnswer(405, "method_not_allowed",
                                          path + " takes " + route->method + ", not " + request.method);
        // This refusal is returned rather than thrown because ApiFailure has no place for the
        // allowed method.
        refused.allow = route->method;
        return refused;
    }
    switch (route->kind) {
    case Kind::Session:
        return startSession(request);
    case Kind::Name:
        return setName(request);
    case Kind::Scores:
        return submitScore(request, route->leaderboardId);
    case Kind::Top:
        return topScores(request, route->leaderboardId);
    case Kind::Me:
        return ownRank(request, route->leaderboardId);
    case Kind::Time:
        return serverTime();
    case Kind::Health:
        return health();
    case Kind::TestClock:
        return setTestClock(request);
    }
    throw ApiFailure{404, "not_found", "there is no route " + path};
}

namespace {

struct Caller {
    std::int32_t playerId;
    std::string tokenDigest;
};

// Turns the bearer token into the player it belongs to, or throws a 401 whose code tells a
// missing, an unknown and an expired session apart. The storage is asked by digest, the same form
// startSession() stored.
Caller authenticate(Storage& storage, const ServerClock& clock, const ApiRequest& request) {
    const auto token = bearerToken(request.authorization);
    if (!token) {
        throw ApiFailure{401, "missing_session",
                         "this request needs the header \"Authorization: Bearer <token>\" with a token from "
                         "POST /v1/session"};
    }
    std::string digest = digestHex(*token);
    const auto session = storage.findSession(digest);
    if (!session) {
        throw ApiFailure{401, "invalid_session", "the session token is not known; start a new session"};
    }
    // The expiry second itself is already too late: a session with expires_at 1000 works at 999
    // and is refused at 1000. This is the server clock, so fixing the test clock can expire
    // sessions or revive them.
    if (clock.now() >= session->expiresAt) {
        throw ApiFailure{401, "session_expired", "the session has expired; start a new session"};
    }
    return {session->playerId, std::move(digest)};
}

void requireLeaderboard(Storage& storage, std::int32_t leaderboardId) {
    if (!storage.leaderboardExists(leaderboardId)) {
        throw ApiFailure{404, "unknown_leaderboard",
                         "there is no leaderboard " + std::to_string(leaderboardId)};
    }
}

} // namespace

ApiResponse GameApi::startSession(const ApiRequest& request) {
    const json body = parseObject(request.body);
    const json& deviceId = requiredField(body, "device_id");
    if (!deviceId.is_string()) {
        throw ApiFailure{400, "invalid_field", "the field \"device_id\" must be text"};
    }
    const auto& device = deviceId.get_ref<const std::string&>();
    if (!wellMadeDeviceId(device)) {
        throw ApiFailure{
            400, "invalid_field",
            "the field \"device_id\" must be 32 to 128 lowercase hex digits from a random source "
            "(128 bits or more), as the game makes it"};
    }
    // Both limits come after the id's checks, so a malformed request uses up neither, and before
    // the player lookup, so a refused one makes no player or session. The address is asked first:
    // a request its device bucket refuses has already passed the address bucket.
    takeFromBucket("session-address:" + addressGroup(request.clientAddress), settings_.sessionsPerAddress,
                   "new sessions from this address");
    const std::string deviceDigest = digestHex(device);
    takeFromBucket("session-device:" + deviceDigest, settings_.sessionsPerDevice,
                   "new sessions for this device");
    const PlayerRecord player = storage_.playerForDevice(deviceDigest, randomHex(kPublicUidBytes));
    const std::string token = randomHex(kTokenBytes);
    const std::int64_t now = clock_.now();
    const std::int64_t expiresAt = now + settings_.sessionSeconds;
    // Storage gets the digest and the client the token itself, so this answer is the only time the
    // token can be handed out. With a session length of 3600, a session begun at 1000 expires at
    // 4600.
    storage_.addSession(digestHex(token), {player.playerId, expiresAt});

    return jsonAnswer({{"player_id", player.playerId},
                       {"public_uid", player.publicUid},
                       {"token", token},
                       {"expires_at", expiresAt},
                       {"name", nameValue(player.name)}});
}

ApiResponse GameApi::setName(const ApiRequest& request) {
    const Caller caller = authenticate(storage_, clock_, request);
    const json body = parseObject(request.body);
    const json& name = requiredField(body, "name");
    if (!name.is_string()) {
        throw ApiFailure{400, "invalid_field", "the field \"name\" must be text"};
    }
    const auto& text = name.get_ref<const std::string&>();
    const CheckedName checked = checkName(text);
    if (checked.refusal) {
        // The name rules choose the code and message; the 422 marks text that was well formed but
        // not accepted, unlike the 400s above.
        throw ApiFailure{422, checked.refusal->code, checked.refusal->message};
    }
    // Only names that would be held count: a player trying names the gate refuses is not held back.
    takeFromBucket("name:" + std::to_string(caller.playerId), settings_.nameChanges, "name changes");
    // The name is stored and answered in the form checkName() returned, so the client should show
    // the answer's name rather than the one it sent.
    storage_.setPlayerName(caller.playerId, checked.held);
    return jsonAnswer({{"name", checked.held}});
}

ApiResponse GameApi::submitScore(const ApiRequest& request, std::int32_t leaderboardId) {
    const Caller caller = authenticate(storage_, clock_, request);
    // Taken before the body is read, so malformed submissions count against the player too.
    takeFromBucket("submit:" + std::to_string(caller.playerId), settings_.submissions, "score submissions");
    const json body = parseObject(request.body);
    const json& score = requiredField(body, "score");
    // 5.0 is refused because JSON numbers with a fraction or exponent are parsed as floating
    // point. So are integers too large for 64 bits, which therefore get this 400 and not the range
    // error below.
    if (!score.is_number_integer()) {
        throw ApiFailure{400, "invalid_field", "the field \"score\" must be a whole number"};
    }
    // The member_id may be left out, empty or the player's own id written as text. It never
    // selects the player: the score goes to the session's player in each case.
    const std::string ownId = std::to_string(caller.playerId);
    if (const auto member = body.find("member_id"); member != body.end()) {
        if (!member->is_string()) {
            throw ApiFailure{400, "invalid_field", "the field \"member_id\" must be text"};
        }
        const auto& memberId = member->get_ref<const std::string&>();
        if (!memberId.empty() && memberId != ownId) {
            throw ApiFailure{403, "member_not_allowed",
                             "member_id \"" + memberId + "\" is not this session's player " + ownId};
        }
    }
    // An unsigned value past the signed 64-bit range would turn negative if read as signed:
    // 18446744073709551615 would read as -1. So only values held as signed are tested for a minus,
    // and the upper bound is compared as unsigned, reached only when the score is not negative.
    const bool negative = score.is_number_unsigned() ? false : score.get<std::int64_t>() < 0;
    if (negative || score.get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxScore)) {
        throw ApiFailure{422, "score_out_of_range",
                         "the score must be from 0 to " + std::to_string(kMaxScore) + ", not " +
                             score.dump()};
    }
    requireLeaderboard(storage_, leaderboardId);
    const RankedScore held = storage_.submitScore(leaderboardId, caller.playerId,
                                                  static_cast<std::int32_t>(score.get<std::int64_t>()));
    // Score and rank are those the storage returned for the player, not an echo of the number
    // sent.
    return jsonAnswer({{"member_id", ownId}, {"score", held.score}, {"rank", held.rank}});
}

ApiResponse GameApi::topScores(const ApiRequest& request, std::int32_t leaderboardId) {
    // Used when the query has no count. A count that is present but unreadable or outside the
    // range is refused, not clamped: "0", "101" and "ten" all give 400, before the board is looked
    // up.
    int count = 10;
    if (const auto found = request.query.find("count"); found != request.query.end()) {
        const auto parsed = parseInt32(found->second);
        if (!parsed || *parsed < 1 || *parsed > kMaxTopCount) {
            throw ApiFailure{400, "invalid_field", "count must be a whole number from 1 to 100"};
        }
        count = *parsed;
    }
    requireLeaderboard(storage_, leaderboardId);
    json entries = json::array();
    for (const LeaderboardEntry& entry : storage_.top(leaderboardId, count)) {
        entries.push_back({{"rank", entry.rank},
                           {"player_id", entry.playerId},
                           {"member_id", std::to_string(entry.playerId)},
                           {"name", nameValue(entry.name)},
                           {"score", entry.score}});
    }
    return jsonAnswer({{"entries", std::move(entries)}});
}

ApiResponse GameApi::ownRank(const ApiRequest& request, std::int32_t leaderboardId) {
    // The rank is that of the session's player, so the request needs a session, unlike the top
    // list.
    const Caller caller = authenticate(storage_, clock_, request);
    takeFromBucket("rank:" + std::to_string(caller.playerId), settings_.rankReads, "own-rank reads");
    requireLeaderboard(storage_, leaderboardId);
    const RankedScore held = storage_.rankOf(leaderboardId, caller.playerId);
    return jsonAnswer({{"rank", held.rank}, {"score", held.score}});
}

// Reads the clock and nothing else, which is what lets storageWait() answer None for this path.
ApiResponse GameApi::serverTime() {
    return {200, "text/plain", formatTimeText(clock_.now()), {}};
}

ApiResponse GameApi::health() {
    // Caught here because handle() would make a 500 of a plain StorageError; a health check
    // reports a storage that fails as 503 and names its kind.
    try {
        storage_.ping();
    } catch (const StorageError& error) {
        log_(std::string("health check: ") + error.what());
        return errorAnswer(503, "storage_unavailable",
                           "the server's " + storage_.kind() + " storage does not answer");
    }
    // A storage that answers but cannot write (a full disk) loses every player's score: a load balancer
    // must send them elsewhere.
    try {
        storage_.checkWritable();
    } catch (const StorageError& error) {
        log_(std::string("health check: ") + error.what());
        return errorAnswer(503, "storage_unavailable",
                           "the server's " + storage_.kind() + " storage cannot be written");
    }
    return jsonAnswer({{"status", "ok"}, {"storage", storage_.kind()}});
}

// Runs a round of upkeep on the thread of whichever request finds it due. The steady clock times
// the rounds, so neither a change of the system time nor a fixed test clock shifts them.
void GameApi::maintainIfDue() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    auto due = nextMaintenance_.load();
    // Many threads may see the round as due, but the exchange succeeds only for the first, which
    // moves the time on; the others find it changed and go back to their requests. The round is
    // claimed before the work, so one that fails waits a full interval for the next try.
    if (now < due || !nextMaintenance_.compare_exchange_strong(
                         due, now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                        std::chrono::duration<double>(settings_.maintenanceSeconds))
                                        .count())) {
        return;
    }
    try {
        // Sessions and guests are judged by the server clock, which also set the sessions' expiry
        // times. With a grace of 3600 at time 10000, sessions that expired before 6400 are
        // dropped.
        const std::int64_t serverNow = clock_.now();
        const auto sessions = storage_.dropSessionsExpiredBefore(
            serverNow - static_cast<std::int64_t>(settings_.expiredSessionGraceSeconds));
        std::int64_t guests = 0;
        for (int batch = 0; batch < kRemovalBatchesPerRound; ++batch) {
            const std::int64_t removed = storage_.removeIdleGuests(
                serverNow - static_cast<std::int64_t>(settings_.guestRetentionSeconds));
            guests += removed;
            // A batch that is not full was the last. With 2300 idle guests the batches remove
            // 1000, 1000 and 300, and the loop ends after three; a larger backlog is left to later
            // rounds after ten.
            if (removed < kRemovalBatch) {
                break;
            }
        }
        // Buckets are stamped with real time in takeFromBucket(), so their age must be measured on
        // that clock and not on serverNow, which may be fixed.
        const double realNow =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        storage_.forgetBucketsUnusedSince(realNow - kBucketMemorySeconds);
        if (sessions > 0 || guests > 0) {
            log_("removed " + std::to_string(sessions) + " expired sessions and " + std::to_string(guests) +
                 " guest players who never named themselves nor scored");
        }
    } catch (const StorageError& error) {
        // Only logged, so the request that happened to start the round is still answered.
        log_(std::string("storage maintenance: ") + error.what());
    }
}

// Throws a 429 when the bucket for this key is empty. The key's prefix keeps limits apart:
// "submit:7" and "rank:7" are separate buckets of the same player. The last argument only
// completes the message, as in "too many name changes; wait a moment".
void GameApi::takeFromBucket(const std::string& key, const BucketRule& rule, std::string_view what) {
    // Real time, not the test clock: a fixed clock would never refill a bucket.
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (!storage_.takeFromBucket(key, rule, now)) {
        throw ApiFailure{429, "rate_limited", "too many " + std::string(what) + "; wait a moment"};
    }
}

ApiResponse GameApi::setTestClock(const ApiRequest& request) {
    const json body = parseObject(request.body);
    const json& time = requiredField(body, "time");
    // Null hands the clock back to real time, and the answer repeats the null.
    if (time.is_null()) {
        clock_.fix(std::nullopt);
        log_("warning: test clock released; the server follows the real clock again");
        return jsonAnswer({{"time", nullptr}});
    }
    // A value that is not text and text that is not a time both end up empty here, so one refusal
    // serves both and the clock stays as it was.
    const auto moment = time.is_string() ? parseTimeText(time.get_ref<const std::string&>()) : std::nullopt;
    if (!moment) {
        throw ApiFailure{400, "invalid_field", "the field \"time\" must be \"YYYY-MM-DD/HH:MM:SS\" or null"};
    }
    // From here on session expiry, the time route and the upkeep of sessions and guests follow the
    // fixed moment; rate limits and the timing of rounds do not.
    clock_.fix(*moment);
    log_("warning: test clock fixed at " + formatTimeText(*moment) + "; this server is not for players");
    return jsonAnswer({{"time", formatTimeText(*moment)}});
}

} // namespace orbit::server
