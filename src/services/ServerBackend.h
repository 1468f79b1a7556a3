#pragma once
/// The game backend over the game server's HTTP API (JSON bodies, bearer-token sessions). Requests run
/// one after another on a worker thread of the client's own, in the order the game made them, and each
/// answer reaches the game through the completion queue exactly as the fake's does: once, on the game
/// thread, at the start of a later frame, never for a requester that has gone.
///
/// The guest identity is a device id the client keeps in its own file (see GuestIdentity). The session
/// token lives only in memory and is never logged. A request that needs a session opens one first when
/// there is none yet; when the server says the token expired ("session_expired"), the client opens a new
/// session once with the same device id and repeats the request once. A refused request carries the
/// server's own message as its error text; a server that is down, or an answer that does not read,
/// fails the request with a text saying so.
///
/// Destroying the client aborts the exchange in progress and drops the requests not yet made; their
/// handlers never run.

#include "platform/services/GameBackend.h"
#include "services/ServerCall.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace orbit {

class CompletionQueue;

class ServerBackend final : public GameBackend {
public:
    struct Options {
        std::string serverUrl;   ///< e.g. "http://127.0.0.1:8765"; a "/" at the end is ignored
        std::string deviceId;    ///< the guest identity (see LoadOrCreateDeviceId)
        ServerCallLimits limits; ///< time limits, answer size and CA file of every exchange
    };

    /// Answers are posted to `queue`, which must outlive the client.
    ServerBackend(CompletionQueue& queue, Options options);
    ~ServerBackend() override;
    ServerBackend(const ServerBackend&) = delete;
    ServerBackend& operator=(const ServerBackend&) = delete;

    void startGuestSession(Behaviour& requester, Done<GuestSessionResponse> done) override;
    void setPlayerName(std::string name, Behaviour& requester, Done<SetPlayerNameResponse> done) override;
    void submitScore(std::int32_t leaderboardId, std::string memberId, std::int32_t score,
                     Behaviour& requester, Done<SubmitScoreResponse> done) override;
    void listLeaderboard(std::int32_t leaderboardId, std::int32_t count, Behaviour& requester,
                         Done<ListLeaderboardResponse> done) override;
    void fetchOwnRank(std::int32_t leaderboardId, Behaviour& requester, Done<OwnRankResponse> done) override;

private:
    using Job = std::function<void()>;

    /// Runs `exchange` on the worker and posts its response for `requester`.
    template <typename Response>
    void enqueue(Behaviour& requester, Done<Response> done, std::function<Response()> exchange);
    void workLoop();

    // Worker thread only.
    ServerReply call(const std::string& method, const std::string& path, const std::string* body,
                     bool authenticated);
    ServerReply callWithSession(const std::string& method, const std::string& path, const std::string* body);
    GuestSessionResponse openSession();

    CompletionQueue& queue_;
    const Options options_;
    std::string token_; ///< worker thread only

    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_; ///< guarded by mutex_
    std::thread worker_;
};

} // namespace orbit
