/*
 * Turns the body of a server answer into a typed response in two stages: the helpers parse the
 * text and fetch one member with its type checked, and the readers combine those members and
 * decide which are required. Parsing runs without exceptions, and a missing member, a wrong type
 * and an out-of-range number all come out as an empty optional, so a reader has one test for them.
 * A required member that is empty ends in an Error, while optional ones fall back to another text
 * or stay unset. The functions share no state.
 */
#include "services/ServerAnswers.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace orbit {

using json = nlohmann::json;

namespace {

/// The answer's JSON object, or none when the body is not one. The reader keeps its own stack, so no depth
/// of nesting reaches the call stack, and it refuses bytes that are not UTF-8 inside texts.
std::optional<json> objectOf(std::string_view body) {
    // The last argument turns exceptions off: broken text gives a discarded value, which the next
    // test catches, instead of a throw.
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

// The pointer leads into `object`, so it is good only while that object lives unchanged. A member
// holding null is still found; the type checks of the callers then turn it down.
const json* memberOf(const json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::optional<std::int32_t> int32Of(const json& object, const char* key) {
    const json* value = memberOf(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    // Whole numbers above the signed 64-bit range are unsigned in the reader; beyond that they are floats.
    if (value->is_number_unsigned()) {
        const auto whole = value->get<std::uint64_t>();
        // Compared in 64 bits before narrowing: 2147483647 passes, while 2147483648 is turned away
        // instead of wrapping to a negative number.
        if (whole > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(whole);
    }
    // A number written with a fraction or an exponent is a float to the reader, so 5.0 and 1e3 are
    // turned away just like 5.5.
    if (!value->is_number_integer()) {
        return std::nullopt;
    }
    // The reader stores whole numbers without a minus sign as unsigned, so what gets here had one:
    // -2147483648 still passes, -2147483649 does not.
    const auto whole = value->get<std::int64_t>();
    if (whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(whole);
}

std::optional<std::string> textOf(const json& object, const char* key) {
    const json* value = memberOf(object, key);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

Error lacking(std::string what) {
    return Error{std::move(what)};
}

} // namespace

Result<SessionAnswer> readSessionAnswer(std::string_view body) {
    const std::optional<json> answer = objectOf(body);
    if (!answer) {
        return lacking("not a JSON object");
    }
    const std::optional<std::int32_t> playerId = int32Of(*answer, "player_id");
    // An id of 0 or below is refused like a missing one, which keeps the promise that a
    // SessionAnswer holds a positive id.
    if (!playerId || *playerId <= 0) {
        return lacking("no positive \"player_id\"");
    }
    std::optional<std::string> token = textOf(*answer, "token");
    // An empty token has to fail here: ServerBackend takes an empty token_ to mean that there is
    // no session, and would open another before its next request.
    if (!token || token->empty()) {
        return lacking("no \"token\"");
    }
    SessionAnswer session;
    session.playerId = *playerId;
    session.token = std::move(*token);
    // Neither text is required: absent, null or of another type, it reads as empty and the session
    // still opens.
    session.publicUid = textOf(*answer, "public_uid").value_or("");
    session.name = textOf(*answer, "name").value_or("");
    return session;
}

Result<std::string> readPlayerNameAnswer(std::string_view body) {
    const std::optional<json> answer = objectOf(body);
    // A body that is no object and one without the name end in the same error. An empty name is
    // accepted, since only its absence is tested.
    std::optional<std::string> held = answer ? textOf(*answer, "name") : std::nullopt;
    if (!held) {
        return lacking("no \"name\"");
    }
    return std::move(*held);
}

Result<SubmitScoreResponse> readSubmitScoreAnswer(std::string_view body) {
    const std::optional<json> answer = objectOf(body);
    if (!answer) {
        return lacking("not a JSON object");
    }
    std::optional<std::string> member = textOf(*answer, "member_id");
    const std::optional<std::int32_t> score = int32Of(*answer, "score");
    const std::optional<std::int32_t> rank = int32Of(*answer, "rank");
    if (!member || !score || !rank) {
        return lacking("\"member_id\", \"score\" and \"rank\" expected");
    }
    SubmitScoreResponse response;
    response.success = true;
    response.memberId = std::move(*member);
    response.score = *score;
    response.rank = *rank;
    return response;
}

Result<ListLeaderboardResponse> readLeaderboardAnswer(std::string_view body, std::int32_t count) {
    const std::optional<json> answer = objectOf(body);
    // `entries` points into `answer`, which therefore has to stay in scope for the whole loop.
    const json* entries = answer ? memberOf(*answer, "entries") : nullptr;
    if (entries == nullptr || !entries->is_array()) {
        return lacking("no \"entries\" list");
    }
    // A negative count would turn into a huge size when converted, so it becomes 0 first. With a
    // count of 10 and 3 entries, room for 3 is reserved.
    const std::size_t kept = count > 0 ? static_cast<std::size_t>(count) : 0;
    ListLeaderboardResponse response;
    response.entries.reserve(std::min(kept, entries->size()));
    for (const json& item : *entries) {
        // Tested before the item is looked at: with a count of 10, a malformed eleventh entry is
        // never read and does no harm.
        if (response.entries.size() == kept) {
            break;
        }
        // One incomplete entry within the count fails the whole list, and the entries gathered so
        // far are dropped with it.
        const auto incomplete = [] { return lacking("an entry lacks \"rank\", \"score\" or \"player_id\""); };
        if (!item.is_object()) {
            return incomplete();
        }
        LeaderboardEntry entry;
        // Read one by one into the entry: the optimiser then sees every value set before it is used.
        if (const auto rank = int32Of(item, "rank")) {
            entry.rank = *rank;
        } else {
            return incomplete();
        }
        if (const auto score = int32Of(item, "score")) {
            entry.score = *score;
        } else {
            return incomplete();
        }
        if (const auto playerId = int32Of(item, "player_id")) {
            entry.playerId = *playerId;
        } else {
            return incomplete();
        }
        // Needs playerId to be read already: player 42 without a member id gets the text "42".
        entry.memberId = textOf(item, "member_id").value_or(std::to_string(entry.playerId));
        // A null name stays "no name", which the leaderboard shows differently from an empty one.
        entry.playerName = textOf(item, "name");
        response.entries.push_back(std::move(entry));
    }
    response.success = true;
    return response;
}

Result<OwnRankResponse> readOwnRankAnswer(std::string_view body) {
    const std::optional<json> answer = objectOf(body);
    const std::optional<std::int32_t> rank = answer ? int32Of(*answer, "rank") : std::nullopt;
    const std::optional<std::int32_t> score = answer ? int32Of(*answer, "score") : std::nullopt;
    if (!rank || !score) {
        return lacking("\"rank\" and \"score\" expected");
    }
    OwnRankResponse response;
    response.success = true;
    response.rank = *rank;
    response.score = *score;
    return response;
}

std::optional<ServerError> readServerError(std::string_view body) {
    const std::optional<json> answer = objectOf(body);
    const json* error = answer ? memberOf(*answer, "error") : nullptr;
    if (error == nullptr || !error->is_object()) {
        return std::nullopt;
    }
    // An error object with neither part still counts as one, with both texts empty, so
    // ServerRefusal tests the message before using it.
    return ServerError{textOf(*error, "code").value_or(""), textOf(*error, "message").value_or("")};
}

} // namespace orbit
