#pragma once
/// Reading the game server's answers. Each function takes an answer's body exactly as it arrived (any
/// bytes: garbage, wrong types, numbers of any size, any depth of nesting) and gives the typed result the
/// backend reports, or an error that says what the answer lacks. None throws and none keeps more than the
/// game asked for; names arrive as the server holds them (the leaderboard cleans them for showing).
///
/// Numbers the game keeps as 32-bit integers must be whole JSON numbers in that range: a fraction, a text,
/// or a number outside the range counts as missing. Ranks and scores are otherwise taken as given (ties,
/// gaps and negative values included), since the board shows them as the server reports them.

#include "platform/Result.h"
#include "platform/services/BackendResponses.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbit {

/// What an answer to opening a guest session holds.
struct SessionAnswer {
    std::int32_t playerId = 0; ///< positive
    std::string token;         ///< not empty; a secret, never logged
    std::string publicUid;     ///< empty when the server gave none
    std::string name;          ///< the name the player holds; empty when none (null) or not given
};

/// The error object of a refusal (`{"error": {"code": ..., "message": ...}}`); a part that is absent or
/// not a text reads as empty.
struct ServerError {
    std::string code;    ///< e.g. "session_expired"
    std::string message; ///< the server's own text for the player
};

/// The session's player id, token and public id.
Result<SessionAnswer> readSessionAnswer(std::string_view body);
/// The name the server now holds for the player.
Result<std::string> readPlayerNameAnswer(std::string_view body);
/// The member, best score and rank after a submission; `success` is set.
Result<SubmitScoreResponse> readSubmitScoreAnswer(std::string_view body);
/// The entries in the server's order, at most `count` of them (the rest are the server's excess and
/// dropped; a count below 1 keeps none); `success` is set.
Result<ListLeaderboardResponse> readLeaderboardAnswer(std::string_view body, std::int32_t count);
/// The player's own rank and best score; `success` is set.
Result<OwnRankResponse> readOwnRankAnswer(std::string_view body);
/// The error object of a refusal, or none when the body holds no such object.
std::optional<ServerError> readServerError(std::string_view body);

} // namespace orbit
