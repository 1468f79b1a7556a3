#pragma once
/// The game backend in the browser: the game server's HTTP API over the page's fetch, with the desktop
/// client's behaviour (see services/ServerBackend.h) and time limits. Requests run one after another in
/// the order the game made them; each answer reaches the game through the completion queue once, at the
/// start of a later frame, never for a requester that has gone. A request that needs a session opens one
/// first; a token the server calls expired ("session_expired") is renewed once and the request repeated
/// once. The session token lives only in memory and is never logged.
///
/// Destroying the client drops the request in flight and those not yet made; their handlers never run.

#include "platform/services/GameBackend.h"
#include "services/ServerCall.h"
#include "services/web/FetchExchange.h"

#include <deque>
#include <functional>
#include <string>

namespace orbit {
class CompletionQueue;
}

namespace orbit::web {

class FetchServerBackend final : public GameBackend {
public:
    struct Options {
        std::string serverUrl;   ///< e.g. "https://example.org"; a "/" at the end is ignored
        std::string deviceId;    ///< the guest identity (see LoadOrCreateDeviceId)
        ServerCallLimits limits; ///< time limits and answer size of every exchange (the CA file is unused)
    };

    /// Answers are posted to `queue`, which must outlive the client.
    FetchServerBackend(CompletionQueue& queue, Options options);

    void startGuestSession(Behaviour& requester, Done<GuestSessionResponse> done) override;
    void setPlayerName(std::string name, Behaviour& requester, Done<SetPlayerNameResponse> done) override;
    void submitScore(std::int32_t leaderboardId, std::string memberId, std::int32_t score,
                     Behaviour& requester, Done<SubmitScoreResponse> done) override;
    void listLeaderboard(std::int32_t leaderboardId, std::int32_t count, Behaviour& requester,
                         Done<ListLeaderboardResponse> done) override;
    void fetchOwnRank(std::int32_t leaderboardId, Behaviour& requester, Done<OwnRankResponse> done) override;

private:
    using Replied = std::function<void(ServerReply)>;
    /// A request's exchanges; it calls its argument once it has posted its response.
    using Job = std::function<void(std::function<void()> finished)>;

    /// Runs `exchange` after the requests before it and posts its response for `requester`.
    template <typename Response>
    void enqueue(Behaviour& requester, Done<Response> done,
                 std::function<void(std::function<void(Response)>)> exchange);
    void runNext();

    void call(const std::string& method, const std::string& path, const std::string* body, bool authenticated,
              Replied replied);
    void callWithSession(const std::string& method, const std::string& path, const std::string* body,
                         Replied replied);
    void openSession(std::function<void(GuestSessionResponse)> opened);

    CompletionQueue& queue_;
    const Options options_;
    std::string token_;
    std::deque<Job> jobs_;
    bool running_ = false;
    FetchExchanges exchanges_; ///< last: destroyed first, so no reply reaches a half-destroyed client
};

} // namespace orbit::web
