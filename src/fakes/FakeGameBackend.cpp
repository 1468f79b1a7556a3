/*
 * Plays the game backend by logging what the game asks and replying with scripted responses. The
 * five kinds of request have separate channels, so an answer to a name request cannot be taken by
 * a score submission. All channels share one deliver function template, which posts the
 * requester's callback to the completion queue instead of calling it directly.
 */
#include "fakes/FakeGameBackend.h"

#include "platform/services/CompletionQueue.h"

namespace orbit {

template <typename Response>
typename FakeGameBackend::Channel<Response>::Deliver FakeGameBackend::deliverTo() {
    return [this](Pending<Response>& pending, const Response& response) {
        // The callback can be moved out of the pending request because one response always
        // finishes it. The response is copied, since the posted call outlives the reference given
        // here.
        queue_.post(pending.guard, [done = std::move(pending.done), response] { done(response); });
        return true;
    };
}

// Each channel's deliver function captures `this`, so the backend must not change its address once
// built.
FakeGameBackend::FakeGameBackend(CompletionQueue& queue)
    : queue_(queue), sessions_(deliverTo<GuestSessionResponse>()), names_(deliverTo<SetPlayerNameResponse>()),
      submits_(deliverTo<SubmitScoreResponse>()), lists_(deliverTo<ListLeaderboardResponse>()),
      ownRanks_(deliverTo<OwnRankResponse>()) {}

void FakeGameBackend::startGuestSession(Behaviour& requester, Done<GuestSessionResponse> done) {
    ++sessionRequests_;
    // The pending entry holds just the guard and the callback; what was asked is kept in the logs
    // and plays no part in choosing an answer.
    sessions_.request({DeliveryGuard::of(requester), std::move(done)});
}

void FakeGameBackend::setPlayerName(std::string name, Behaviour& requester,
                                    Done<SetPlayerNameResponse> done) {
    // The name is moved into the log and is not needed afterwards: a response carries whatever
    // name the script gives.
    namesSet_.push_back(std::move(name));
    names_.request({DeliveryGuard::of(requester), std::move(done)});
}

void FakeGameBackend::submitScore(std::int32_t leaderboardId, std::string memberId, std::int32_t score,
                                  Behaviour& requester, Done<SubmitScoreResponse> done) {
    scoresSubmitted_.push_back(ScoreSubmission{leaderboardId, std::move(memberId), score});
    submits_.request({DeliveryGuard::of(requester), std::move(done)});
}

void FakeGameBackend::listLeaderboard(std::int32_t leaderboardId, std::int32_t count, Behaviour& requester,
                                      Done<ListLeaderboardResponse> done) {
    listRequests_.push_back(LeaderboardListRequest{leaderboardId, count});
    lists_.request({DeliveryGuard::of(requester), std::move(done)});
}

void FakeGameBackend::fetchOwnRank(std::int32_t leaderboardId, Behaviour& requester,
                                   Done<OwnRankResponse> done) {
    // Logged even if a kept answer completes the request straight away, so the log covers answered
    // and waiting requests alike.
    ownRankRequests_.push_back(leaderboardId);
    ownRanks_.request({DeliveryGuard::of(requester), std::move(done)});
}

void FakeGameBackend::answerSession(GuestSessionResponse response) {
    sessions_.answer(std::move(response));
}

void FakeGameBackend::answerName(SetPlayerNameResponse response) {
    names_.answer(std::move(response));
}

void FakeGameBackend::answerSubmit(SubmitScoreResponse response) {
    submits_.answer(std::move(response));
}

void FakeGameBackend::answerList(ListLeaderboardResponse response) {
    lists_.answer(std::move(response));
}

void FakeGameBackend::answerOwnRank(OwnRankResponse response) {
    ownRanks_.answer(std::move(response));
}

} // namespace orbit
