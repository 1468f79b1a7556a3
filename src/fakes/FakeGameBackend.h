#pragma once
/// The game backend for tests and the headless runner: it reaches no server.
/// Each kind of request (session, name, submit, list) is recorded and waits
/// until answered; an answer given while no request of its kind waits goes to
/// the next one. By default nothing is ever answered, so the test decides when
/// and how each request ends.

#include "fakes/ScriptedAnswers.h"
#include "platform/services/GameBackend.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orbit {

class CompletionQueue;

/// A score submission as the game made it.
struct ScoreSubmission {
    std::int32_t leaderboardId = 0; ///< the backend's numeric leaderboard id
    std::string memberId;           ///< exactly as given (empty before any session)
    std::int32_t score = 0;         ///< the whole-number score
};

/// A listing request as the game made it.
struct LeaderboardListRequest {
    std::int32_t leaderboardId = 0; ///< the backend's numeric leaderboard id
    std::int32_t count = 0;         ///< entries asked for, from the top
};

class FakeGameBackend final : public GameBackend {
public:
    /// Answers are posted to `queue`, which must outlive the backend.
    explicit FakeGameBackend(CompletionQueue& queue);

    void startGuestSession(Behaviour& requester, Done<GuestSessionResponse> done) override;
    void setPlayerName(std::string name, Behaviour& requester, Done<SetPlayerNameResponse> done) override;
    void submitScore(std::int32_t leaderboardId, std::string memberId, std::int32_t score,
                     Behaviour& requester, Done<SubmitScoreResponse> done) override;
    void listLeaderboard(std::int32_t leaderboardId, std::int32_t count, Behaviour& requester,
                         Done<ListLeaderboardResponse> done) override;
    void fetchOwnRank(std::int32_t leaderboardId, Behaviour& requester, Done<OwnRankResponse> done) override;

    /// Each answers the oldest waiting request of its kind, or the next one when none waits.
    void answerSession(GuestSessionResponse response);
    void answerName(SetPlayerNameResponse response);
    void answerSubmit(SubmitScoreResponse response);
    void answerList(ListLeaderboardResponse response);
    void answerOwnRank(OwnRankResponse response);

    /// Guest sessions asked for so far.
    std::size_t sessionRequests() const { return sessionRequests_; }
    /// Names sent, oldest first, exactly as given.
    const std::vector<std::string>& namesSet() const { return namesSet_; }
    /// Scores submitted, oldest first.
    const std::vector<ScoreSubmission>& scoresSubmitted() const { return scoresSubmitted_; }
    /// Listings asked for, oldest first.
    const std::vector<LeaderboardListRequest>& listRequests() const { return listRequests_; }
    /// Leaderboard ids of the own-rank requests, oldest first.
    const std::vector<std::int32_t>& ownRankRequests() const { return ownRankRequests_; }

    /// Requests of each kind waiting for an answer whose requester is still there.
    std::size_t waitingSessions() { return sessions_.waiting(); }
    std::size_t waitingNames() { return names_.waiting(); }
    std::size_t waitingSubmits() { return submits_.waiting(); }
    std::size_t waitingLists() { return lists_.waiting(); }
    std::size_t waitingOwnRanks() { return ownRanks_.waiting(); }

private:
    template <typename Response> struct Pending {
        DeliveryGuard guard;
        Done<Response> done;
    };
    template <typename Response> using Channel = ScriptedAnswers<Pending<Response>, Response>;
    template <typename Response> typename Channel<Response>::Deliver deliverTo();

    CompletionQueue& queue_;
    std::size_t sessionRequests_ = 0;
    std::vector<std::string> namesSet_;
    std::vector<ScoreSubmission> scoresSubmitted_;
    std::vector<LeaderboardListRequest> listRequests_;
    std::vector<std::int32_t> ownRankRequests_;
    Channel<GuestSessionResponse> sessions_;
    Channel<SetPlayerNameResponse> names_;
    Channel<SubmitScoreResponse> submits_;
    Channel<ListLeaderboardResponse> lists_;
    Channel<OwnRankResponse> ownRanks_;
};

} // namespace orbit
