/*
 * Queues each game request as a job and runs the jobs one at a time on a worker thread, which
 * makes the HTTP call, turns the reply into a typed response and posts that to the completion
 * queue. The public methods return without waiting for the network. Inside a job a reply first
 * passes the refusal test and then the reader for its kind of answer, and trouble at either stage
 * becomes a response with an error text. The mutex guards the job list, which both threads touch;
 * token_ needs no lock, because only jobs on the worker use it.
 */
#include "services/ServerBackend.h"

#include "platform/services/CompletionQueue.h"
#include "services/ServerAnswers.h"
#include "services/ServerReplies.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace orbit {

using json = nlohmann::json;

ServerBackend::ServerBackend(CompletionQueue& queue, Options options)
    : queue_(queue), options_(std::move(options)) {
    // Started in the body and not in the initialiser list, so that the members the worker uses
    // from its first turn are already constructed.
    worker_ = std::thread([this] { workLoop(); });
}

ServerBackend::~ServerBackend() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex although it is atomic: a worker that has just tested it but is not
        // yet asleep would otherwise miss the wake-up, and join would never return.
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // Has to finish before the members are destroyed, since a running job still uses them. The
    // exchange in progress ends early because it was given stopping_ as its abort flag.
    worker_.join();
}

void ServerBackend::workLoop() {
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // The condition covers spurious wake-ups and also a job queued while the worker was
            // busy, whose notification found nobody waiting.
            wake_.wait(lock, [this] { return stopping_.load() || !jobs_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the mutex released, so the game can queue further requests during a slow
        // exchange.
        job();
    }
}

template <typename Response>
void ServerBackend::enqueue(Behaviour& requester, Done<Response> done, std::function<Response()> exchange) {
    // Made on the caller's side and not in the job, because the requester may be gone when the
    // worker gets there. The job keeps the guard and no reference to the requester.
    DeliveryGuard guard = DeliveryGuard::of(requester);
    // Comes before the job is visible to the worker, which could otherwise report an answer for a
    // request the queue has not heard of.
    queue_.requestStarted();
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back([this, guard, done = std::move(done), exchange = std::move(exchange)]() mutable {
            Response response = exchange();
            // Tested after the exchange, which may have ended only because the destructor cut it
            // short.
            if (stopping_) {
                queue_.requestDropped();
                return; // nobody waits for it any more
            }
            // `done` is not called on this thread: it travels with its response to the queue,
            // which delivers both.
            queue_.postAnswer(guard,
                              [done = std::move(done), response = std::move(response)] { done(response); });
        });
    }
    wake_.notify_one();
}

// A null `body` sends none. `authenticated` sends whatever token_ holds at this moment, which is
// why callWithSession makes sure of a session first.
ServerReply ServerBackend::call(const std::string& method, const std::string& path, const std::string* body,
                                bool authenticated) {
    std::string base = options_.serverUrl;
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    ServerCall exchange;
    exchange.method = method;
    exchange.url = base + path;
    if (body != nullptr) {
        exchange.body = *body;
    }
    if (authenticated) {
        exchange.bearerToken = token_;
    }
    return PerformServerCall(exchange, options_.limits, stopping_);
}

// Trades the device id for a session and keeps its token in token_ for later calls. On failure
// token_ stays as it was, which is empty when callWithSession is the caller.
GuestSessionResponse ServerBackend::openSession() {
    if (options_.deviceId.empty()) {
        return FailedResponse<GuestSessionResponse>(
            "the guest identity cannot be read, so this run has no session");
    }
    const std::string body = json{{"device_id", options_.deviceId}}.dump();
    const ServerReply reply = call("POST", "/v1/session", &body, false);
    if (std::optional<std::string> why = ServerRefusal(reply)) {
        return FailedResponse<GuestSessionResponse>(*why);
    }
    Result<SessionAnswer> answer = readSessionAnswer(reply.body);
    if (!answer) {
        return FailedResponse<GuestSessionResponse>(UnreadableAnswer(reply, answer.error()));
    }
    // The token stays here and is not put into the response, so the game does not receive it.
    token_ = std::move(answer.value().token);
    GuestSessionResponse response;
    response.success = true;
    response.playerId = answer.value().playerId;
    response.playerIdentifier = options_.deviceId;
    response.publicUid = std::move(answer.value().publicUid);
    response.name = std::move(answer.value().name);
    return response;
}

// The longest case takes four exchanges: open a session, call, learn that it expired, open
// another, call again. The reply to the repeated call is returned whatever it says, so a server
// that keeps reporting expiry cannot cause a loop.
ServerReply ServerBackend::callWithSession(const std::string& method, const std::string& path,
                                           const std::string* body) {
    if (token_.empty()) {
        if (GuestSessionResponse session = openSession(); !session.success) {
            ServerReply reply;
            // A session that did not open is passed on as a failed transfer, so ServerRefusal
            // hands its text to the callers and they need no case of their own.
            reply.failure = session.errorText;
            return reply;
        }
    }
    ServerReply reply = call(method, path, body, true);
    // Status and code both have to match. Any other 401 goes back as an ordinary refusal, and the
    // token is kept.
    if (reply.status == 401 && ServerErrorCode(reply) == "session_expired") {
        // Emptied before the new attempt: if that fails, the next request finds no token and
        // begins with a session instead of sending the expired one.
        token_.clear();
        if (GuestSessionResponse session = openSession(); !session.success) {
            // Wipes the 401 and its body, so they do not travel along with the new failure text.
            reply = ServerReply{};
            reply.failure = session.errorText;
            return reply;
        }
        reply = call(method, path, body, true);
    }
    return reply;
}

void ServerBackend::startGuestSession(Behaviour& requester, Done<GuestSessionResponse> done) {
    // Opens a session even when there is a token already; a success replaces it.
    enqueue<GuestSessionResponse>(requester, std::move(done), [this] { return openSession(); });
}

void ServerBackend::setPlayerName(std::string name, Behaviour& requester, Done<SetPlayerNameResponse> done) {
    enqueue<SetPlayerNameResponse>(requester, std::move(done), [this, name = std::move(name)] {
        // Names are sent exactly as typed; bytes that are not UTF-8 cannot travel in JSON and are replaced.
        const std::string body = json{{"name", name}}.dump(-1, ' ', false, json::error_handler_t::replace);
        const ServerReply reply = callWithSession("POST", "/v1/player/name", &body);
        if (std::optional<std::string> why = ServerRefusal(reply)) {
            return FailedResponse<SetPlayerNameResponse>(*why);
        }
        Result<std::string> held = readPlayerNameAnswer(reply.body);
        if (!held) {
            return FailedResponse<SetPlayerNameResponse>(UnreadableAnswer(reply, held.error()));
        }
        SetPlayerNameResponse response;
        response.success = true;
        // The game is told the name from the answer and not the one it sent, so a change made by
        // the server shows.
        response.name = std::move(held.value());
        return response;
    });
}

void ServerBackend::submitScore(std::int32_t leaderboardId, std::string memberId, std::int32_t score,
                                Behaviour& requester, Done<SubmitScoreResponse> done) {
    enqueue<SubmitScoreResponse>(
        requester, std::move(done), [this, leaderboardId, memberId = std::move(memberId), score] {
            // Bytes that are not UTF-8 are replaced here too, because the default handler of dump
            // would throw inside the job.
            const std::string body = json{{"score", score}, {"member_id", memberId}}.dump(
                -1, ' ', false, json::error_handler_t::replace);
            const ServerReply reply = callWithSession(
                "POST", "/v1/leaderboards/" + std::to_string(leaderboardId) + "/scores", &body);
            if (std::optional<std::string> why = ServerRefusal(reply)) {
                return FailedResponse<SubmitScoreResponse>(*why);
            }
            Result<SubmitScoreResponse> answer = readSubmitScoreAnswer(reply.body);
            if (!answer) {
                return FailedResponse<SubmitScoreResponse>(UnreadableAnswer(reply, answer.error()));
            }
            return std::move(answer.value());
        });
}

void ServerBackend::listLeaderboard(std::int32_t leaderboardId, std::int32_t count, Behaviour& requester,
                                    Done<ListLeaderboardResponse> done) {
    enqueue<ListLeaderboardResponse>(requester, std::move(done), [this, leaderboardId, count] {
        // Uses call directly, without a token, so reading the board neither needs a session nor
        // opens one.
        const ServerReply reply =
            call("GET",
                 "/v1/leaderboards/" + std::to_string(leaderboardId) + "/top?count=" + std::to_string(count),
                 nullptr, false);
        if (std::optional<std::string> why = ServerRefusal(reply)) {
            return FailedResponse<ListLeaderboardResponse>(*why);
        }
        // The count goes to the reader as well as into the address, since the server may send more
        // entries than were asked for.
        Result<ListLeaderboardResponse> answer = readLeaderboardAnswer(reply.body, count);
        if (!answer) {
            return FailedResponse<ListLeaderboardResponse>(UnreadableAnswer(reply, answer.error()));
        }
        return std::move(answer.value());
    });
}

void ServerBackend::fetchOwnRank(std::int32_t leaderboardId, Behaviour& requester,
                                 Done<OwnRankResponse> done) {
    enqueue<OwnRankResponse>(requester, std::move(done), [this, leaderboardId] {
        // The path names no player, so whose rank is meant has to come from the session's token.
        const ServerReply reply =
            callWithSession("GET", "/v1/leaderboards/" + std::to_string(leaderboardId) + "/me", nullptr);
        if (std::optional<std::string> why = ServerRefusal(reply)) {
            return FailedResponse<OwnRankResponse>(*why);
        }
        Result<OwnRankResponse> answer = readOwnRankAnswer(reply.body);
        if (!answer) {
            return FailedResponse<OwnRankResponse>(UnreadableAnswer(reply, answer.error()));
        }
        return std::move(answer.value());
    });
}

} // namespace orbit
