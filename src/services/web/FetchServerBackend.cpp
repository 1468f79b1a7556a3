/*
 * Each public request becomes a job in `jobs_`, and one job at a time runs its HTTP exchanges
 * through callbacks. A job reaches the server through call() directly or through
 * callWithSession(), which opens or renews a session around it. When its response is ready the job
 * posts it to the completion queue and then starts the next job. Since jobs never overlap,
 * `token_` is read and replaced by one request at a time.
 */
#include "services/web/FetchServerBackend.h"

#include "platform/services/CompletionQueue.h"
#include "platform/services/DeliveryGuard.h"
#include "services/ServerAnswers.h"
#include "services/ServerReplies.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace orbit::web {

using json = nlohmann::json;

FetchServerBackend::FetchServerBackend(CompletionQueue& queue, Options options)
    : queue_(queue), options_(std::move(options)) {}

// Wraps a typed exchange in an untyped job, so requests with different response types share one
// deque. The exchange must call its argument exactly once: without that call `finished` never runs
// and every later request stays queued.
template <typename Response>
void FetchServerBackend::enqueue(Behaviour& requester, Done<Response> done,
                                 std::function<void(std::function<void(Response)>)> exchange) {
    // The guard is taken while the requester is at hand; the job may run much later and holds no
    // reference to it.
    DeliveryGuard guard = DeliveryGuard::of(requester);
    jobs_.push_back([this, guard, done = std::move(done),
                     exchange = std::move(exchange)](std::function<void()> finished) mutable {
        exchange([this, guard, done = std::move(done), finished = std::move(finished)](Response response) {
            // Posting comes before finished(), which may run the next job to its end at once; the
            // other order could deliver answers out of turn.
            queue_.post(guard, [done, response = std::move(response)] { done(response); });
            finished();
        });
    });
    // An idle queue starts the job inside this call. While a job runs, this is skipped, and the
    // runNext() that follows it picks the new job up.
    if (!running_) {
        runNext();
    }
}

// Starts the oldest job and hands it this same method as its `finished`, so the chain goes on
// until the deque is empty and `running_` falls back to false.
void FetchServerBackend::runNext() {
    if (jobs_.empty()) {
        running_ = false;
        return;
    }
    running_ = true;
    // The job is moved out and popped before it runs, because it may finish at once (a session
    // request with no device id does) and re-enter runNext(), which must find the next job at the
    // front.
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    job([this] { runNext(); });
}

// Makes one exchange, with no queueing or retry of its own. The body is copied into the request,
// so the pointer need only be valid during this call; null sends none.
void FetchServerBackend::call(const std::string& method, const std::string& path, const std::string* body,
                              bool authenticated, Replied replied) {
    std::string base = options_.serverUrl;
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    FetchRequest request;
    request.method = method;
    request.url = base + path;
    if (body != nullptr) {
        request.body = *body;
    }
    // The token is read at sending time, so a request repeated after a renewal carries the new
    // one.
    if (authenticated) {
        request.bearerToken = token_;
    }
    // A configured limit of 0 or less becomes 1 second, since an exchange needs a limit above 0.
    request.limitSeconds = static_cast<double>(std::max(1L, options_.limits.totalSeconds));
    request.maxAnswerBytes = options_.limits.maxAnswerBytes;
    exchanges_.start(std::move(request), [replied = std::move(replied)](FetchReply fetched) {
        ServerReply reply;
        reply.status = fetched.status;
        reply.body = std::move(fetched.body);
        reply.failure = std::move(fetched.failure);
        replied(std::move(reply));
    });
}

// Runs inside the current job rather than queueing one of its own, which would wait for that job
// forever. Without a device id `opened` runs before this method returns; otherwise it runs when
// the reply arrives.
void FetchServerBackend::openSession(std::function<void(GuestSessionResponse)> opened) {
    if (options_.deviceId.empty()) {
        opened(FailedResponse<GuestSessionResponse>(
            "the guest identity cannot be read, so this run has no session"));
        return;
    }
    const std::string body = json{{"device_id", options_.deviceId}}.dump();
    call("POST", "/v1/session", &body, false, [this, opened = std::move(opened)](const ServerReply& reply) {
        if (std::optional<std::string> why = ServerRefusal(reply)) {
            opened(FailedResponse<GuestSessionResponse>(*why));
            return;
        }
        Result<SessionAnswer> answer = readSessionAnswer(reply.body);
        if (!answer) {
            opened(FailedResponse<GuestSessionResponse>(UnreadableAnswer(reply, answer.error())));
            return;
        }
        // The token is replaced only once the answer has been read; a refused or unreadable answer
        // leaves `token_` as it was.
        token_ = std::move(answer.value().token);
        GuestSessionResponse response;
        response.success = true;
        response.playerId = answer.value().playerId;
        // The identifier is the device id that was sent, not a value from the answer.
        response.playerIdentifier = options_.deviceId;
        response.publicUid = std::move(answer.value().publicUid);
        opened(std::move(response));
    });
}

// Sends an authenticated request, opening a session first when no token is held. The longest
// course is four exchanges: open a session, send, be told it expired, open another, send again.
// Each has its own time limit, and `replied` runs once at the end of whichever course was taken.
void FetchServerBackend::callWithSession(const std::string& method, const std::string& path,
                                         const std::string* body, Replied replied) {
    // The steps below run later, when the caller's body may be gone: they keep their own copy.
    const std::optional<std::string> kept = body != nullptr ? std::optional(*body) : std::nullopt;
    auto send = [this, method, path, kept](Replied then) {
        call(method, path, kept ? &*kept : nullptr, true, std::move(then));
    };
    // A session that could not be opened is turned into a reply carrying its error text, so
    // callers handle it in the same place as a failed request.
    auto failedSession = [](const GuestSessionResponse& session) {
        ServerReply reply;
        reply.failure = session.errorText;
        return reply;
    };
    auto sendRenewingOnce = [this, send, failedSession, replied]() {
        send([this, send, failedSession, replied](ServerReply reply) {
            // Both the status and the code must match; a 401 for another reason goes to the caller
            // without a renewal.
            if (reply.status != 401 || ServerErrorCode(reply) != "session_expired") {
                replied(std::move(reply));
                return;
            }
            // Cleared before the renewal, so that if it fails the next request opens a session
            // instead of sending the expired token again.
            token_.clear();
            openSession([send, failedSession, replied](const GuestSessionResponse& session) {
                if (!session.success) {
                    replied(failedSession(session));
                    return;
                }
                // The repeat hands its reply straight to the caller, so a second "session_expired"
                // is reported and cannot start a loop.
                send(replied);
            });
        });
    };
    if (!token_.empty()) {
        sendRenewingOnce();
        return;
    }
    openSession([sendRenewingOnce, failedSession, replied](const GuestSessionResponse& session) {
        if (!session.success) {
            replied(failedSession(session));
            return;
        }
        sendRenewingOnce();
    });
}

// Opens a new session even when a token is already held; on success the new token replaces it for
// the requests queued behind.
void FetchServerBackend::startGuestSession(Behaviour& requester, Done<GuestSessionResponse> done) {
    enqueue<GuestSessionResponse>(
        requester, std::move(done),
        [this](std::function<void(GuestSessionResponse)> respond) { openSession(std::move(respond)); });
}

void FetchServerBackend::setPlayerName(std::string name, Behaviour& requester,
                                       Done<SetPlayerNameResponse> done) {
    enqueue<SetPlayerNameResponse>(
        requester, std::move(done),
        [this, name = std::move(name)](std::function<void(SetPlayerNameResponse)> respond) {
            // Names are sent exactly as typed; bytes that are not UTF-8 cannot travel in JSON and are
            // replaced.
            const std::string body =
                json{{"name", name}}.dump(-1, ' ', false, json::error_handler_t::replace);
            // `body` is a local that ends with this lambda; callWithSession() copies it before
            // returning.
            callWithSession("POST", "/v1/player/name", &body, [respond](const ServerReply& reply) {
                if (std::optional<std::string> why = ServerRefusal(reply)) {
                    respond(FailedResponse<SetPlayerNameResponse>(*why));
                    return;
                }
                Result<std::string> held = readPlayerNameAnswer(reply.body);
                if (!held) {
                    respond(FailedResponse<SetPlayerNameResponse>(UnreadableAnswer(reply, held.error())));
                    return;
                }
                SetPlayerNameResponse response;
                response.success = true;
                // The name reported is the one in the server's answer, which need not equal the
                // one sent.
                response.name = std::move(held.value());
                respond(std::move(response));
            });
        });
}

void FetchServerBackend::submitScore(std::int32_t leaderboardId, std::string memberId, std::int32_t score,
                                     Behaviour& requester, Done<SubmitScoreResponse> done) {
    enqueue<SubmitScoreResponse>(
        requester, std::move(done),
        [this, leaderboardId, memberId = std::move(memberId),
         score](std::function<void(SubmitScoreResponse)> respond) {
            // The replace handler matters for `memberId`: with the default one, dump() throws on
            // bytes that are not UTF-8.
            const std::string body = json{{"score", score}, {"member_id", memberId}}.dump(
                -1, ' ', false, json::error_handler_t::replace);
            callWithSession(
                "POST", "/v1/leaderboards/" + std::to_string(leaderboardId) + "/scores", &body,
                [respond](const ServerReply& reply) {
                    if (std::optional<std::string> why = ServerRefusal(reply)) {
                        respond(FailedResponse<SubmitScoreResponse>(*why));
                        return;
                    }
                    Result<SubmitScoreResponse> answer = readSubmitScoreAnswer(reply.body);
                    if (!answer) {
                        respond(FailedResponse<SubmitScoreResponse>(UnreadableAnswer(reply, answer.error())));
                        return;
                    }
                    respond(std::move(answer.value()));
                });
        });
}

// Needs no session, so it works without a guest identity, yet it still waits its turn behind
// earlier requests. Leaderboard 3 with a count of 10 asks for "/v1/leaderboards/3/top?count=10".
void FetchServerBackend::listLeaderboard(std::int32_t leaderboardId, std::int32_t count, Behaviour& requester,
                                         Done<ListLeaderboardResponse> done) {
    enqueue<ListLeaderboardResponse>(
        requester, std::move(done),
        [this, leaderboardId, count](std::function<void(ListLeaderboardResponse)> respond) {
            call("GET",
                 "/v1/leaderboards/" + std::to_string(leaderboardId) + "/top?count=" + std::to_string(count),
                 nullptr, false, [respond, count](const ServerReply& reply) {
                     if (std::optional<std::string> why = ServerRefusal(reply)) {
                         respond(FailedResponse<ListLeaderboardResponse>(*why));
                         return;
                     }
                     // The reader is given the count that was asked for along with the body.
                     Result<ListLeaderboardResponse> answer = readLeaderboardAnswer(reply.body, count);
                     if (!answer) {
                         respond(FailedResponse<ListLeaderboardResponse>(
                             UnreadableAnswer(reply, answer.error())));
                         return;
                     }
                     respond(std::move(answer.value()));
                 });
        });
}

// The path names no player: "/me" relies on the bearer token, so this goes through
// callWithSession() although it only reads. The null body stays null on a repeat.
void FetchServerBackend::fetchOwnRank(std::int32_t leaderboardId, Behaviour& requester,
                                      Done<OwnRankResponse> done) {
    enqueue<OwnRankResponse>(
        requester, std::move(done), [this, leaderboardId](std::function<void(OwnRankResponse)> respond) {
            callWithSession(
                "GET", "/v1/leaderboards/" + std::to_string(leaderboardId) + "/me", nullptr,
                [respond](const ServerReply& reply) {
                    if (std::optional<std::string> why = ServerRefusal(reply)) {
                        respond(FailedResponse<OwnRankResponse>(*why));
                        return;
                    }
                    Result<OwnRankResponse> answer = readOwnRankAnswer(reply.body);
                    if (!answer) {
                        respond(FailedResponse<OwnRankResponse>(UnreadableAnswer(reply, answer.error())));
                        return;
                    }
                    respond(std::move(answer.value()));
                });
        });
}

} // namespace orbit::web
