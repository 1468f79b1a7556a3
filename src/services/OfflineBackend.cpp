/*
 * Answers every backend request with a failure, without any network. Each public method ignores
 * its request data and hands the requester and handler to fail(), where the handler's type decides
 * which response is built.
 */
#include "services/OfflineBackend.h"

#include "platform/services/CompletionQueue.h"

namespace orbit {

// The answer is posted to the queue rather than given by a direct call, so callers meet the same
// delayed delivery as with other answers. The queue entry owns both handler and response.
template <typename Response> void OfflineBackend::fail(Behaviour& requester, Done<Response> done) {
    Response response;
    response.success = false;
    response.errorText = kErrorText;
    queue_.post(requester, [done = std::move(done), response = std::move(response)] { done(response); });
}

void OfflineBackend::startGuestSession(Behaviour& requester, Done<GuestSessionResponse> done) {
    fail(requester, std::move(done));
}

void OfflineBackend::setPlayerName(std::string, Behaviour& requester, Done<SetPlayerNameResponse> done) {
    fail(requester, std::move(done));
}

void OfflineBackend::submitScore(std::int32_t, std::string, std::int32_t, Behaviour& requester,
                                 Done<SubmitScoreResponse> done) {
    fail(requester, std::move(done));
}

void OfflineBackend::listLeaderboard(std::int32_t, std::int32_t, Behaviour& requester,
                                     Done<ListLeaderboardResponse> done) {
    fail(requester, std::move(done));
}

void OfflineBackend::fetchOwnRank(std::int32_t, Behaviour& requester, Done<OwnRankResponse> done) {
    fail(requester, std::move(done));
}

} // namespace orbit
