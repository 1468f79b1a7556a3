#pragma once
/// What the game backend answers to each request. Every response carries the
/// success flag and, on failure, the error text the backend or the client
/// gave; the other fields are meaningful only on success.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orbit {

/// Answer to starting a guest session.
struct GuestSessionResponse {
    bool success = false;      ///< the request was carried out
    std::string errorText;     ///< why it failed; empty on success
    std::int32_t playerId = 0; ///< the player's numeric backend id (kept as "PlayerID")
    std::string
        playerIdentifier;  ///< the guest identity the client used (kept by the client between launches)
    std::string publicUid; ///< the player's public id, safe to show to others
    std::string name;      ///< the name the player holds, empty while they have chosen none
};

/// Answer to setting the player's display name.
struct SetPlayerNameResponse {
    bool success = false;  ///< the request was carried out
    std::string errorText; ///< why it failed; empty on success
    std::string name;      ///< the name the backend now holds for the player
};

/// Answer to submitting a score.
struct SubmitScoreResponse {
    bool success = false;   ///< the request was carried out
    std::string errorText;  ///< why it failed; empty on success
    std::string memberId;   ///< the member the score was filed under
    std::int32_t score = 0; ///< the score the leaderboard now holds for the member
    std::int32_t rank = 0;  ///< the member's rank after the submission; 0 when the backend did not say
};

/// One line of a leaderboard listing.
struct LeaderboardEntry {
    std::int32_t rank = 0; ///< as the backend gives it (ties and gaps included)
    std::int32_t score = 0;
    std::string memberId;                  ///< the member id the score was submitted under
    std::int32_t playerId = 0;             ///< the numeric backend id of the entry's player
    std::optional<std::string> playerName; ///< the player's display name; none when the backend sent no name
};

/// Answer to asking for the player's own place on a leaderboard.
struct OwnRankResponse {
    bool success = false;   ///< the request was carried out
    std::string errorText;  ///< why it failed; empty on success
    std::int32_t rank = 0;  ///< the player's 1-based rank; 0 while the player has no score there
    std::int32_t score = 0; ///< the player's best score there; 0 while there is none
};

/// Answer to listing a leaderboard.
struct ListLeaderboardResponse {
    bool success = false;                  ///< the request was carried out
    std::string errorText;                 ///< why it failed; empty on success
    std::vector<LeaderboardEntry> entries; ///< in the order the backend gave them, best first
};

} // namespace orbit
