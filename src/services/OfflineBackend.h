#pragma once
/// The game backend when the game runs with no server: every request fails
/// with the error text "offline". Answers arrive like any backend's, through
/// the completion queue at the start of the next frame, so the game's waiting
/// routines and failure logs work the same as with a server that is down.

#include "platform/services/GameBackend.h"

namespace orbit {

class CompletionQueue;

class OfflineBackend final : public GameBackend {
public:
    /// The error text of every answer.
    static constexpr const char* kErrorText = "offline";

    /// Answers are posted to `queue`, which must outlive the backend.
    explicit OfflineBackend(CompletionQueue& queue) : queue_(queue) {}

    void startGuestSession(Behaviour& requester, Done<GuestSessionResponse> done) override;
    void setPlayerName(std::string name, Behaviour& requester, Done<SetPlayerNameResponse> done) override;
    void submitScore(std::int32_t leaderboardId, std::string memberId, std::int32_t score,
                     Behaviour& requester, Done<SubmitScoreResponse> done) override;
    void listLeaderboard(std::int32_t leaderboardId, std::int32_t count, Behaviour& requester,
                         Done<ListLeaderboardResponse> done) override;
    void fetchOwnRank(std::int32_t leaderboardId, Behaviour& requester, Done<OwnRankResponse> done) override;

private:
    template <typename Response> void fail(Behaviour& requester, Done<Response> done);

    CompletionQueue& queue_;
};

} // namespace orbit
