#pragma once
/// The online game backend: guest sessions, the player's display name and
/// leaderboards (the top entries and the player's own place). Every request is answered exactly once, on the
/// game thread, in a frame after the one in which it was made, with a response carrying a success flag and an
/// error text; the handler of a requester that has been removed meanwhile never runs. Requests have no time
/// limit of their own.

#include "platform/services/BackendResponses.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orbit {

class Behaviour;

class GameBackend {
public:
    template <typename Response> using Done = std::function<void(const Response&)>;

    virtual ~GameBackend() = default;

    /// Opens a guest session; the client supplies and keeps the guest identity. Game thread.
    virtual void startGuestSession(Behaviour& requester, Done<GuestSessionResponse> done) = 0;
    /// Sets the player's display name, sent exactly as given. Game thread.
    virtual void setPlayerName(std::string name, Behaviour& requester, Done<SetPlayerNameResponse> done) = 0;
    /// Submits `score` to leaderboard `leaderboardId` under `memberId` (may be empty). Game thread.
    virtual void submitScore(std::int32_t leaderboardId, std::string memberId, std::int32_t score,
                             Behaviour& requester, Done<SubmitScoreResponse> done) = 0;
    /// Lists the top `count` entries of leaderboard `leaderboardId`, from the top of the list. Game thread.
    virtual void listLeaderboard(std::int32_t leaderboardId, std::int32_t count, Behaviour& requester,
                                 Done<ListLeaderboardResponse> done) = 0;
    /// Asks for the session player's own rank and best score on leaderboard `leaderboardId`. Game thread.
    virtual void fetchOwnRank(std::int32_t leaderboardId, Behaviour& requester,
                              Done<OwnRankResponse> done) = 0;
};

} // namespace orbit
