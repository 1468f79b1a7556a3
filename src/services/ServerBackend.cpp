#include "services/ServerBackend.h"

#include "platform/services/CompletionQueue.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace orbit {

using json = nlohmann::json;

namespace {

/// The answer's JSON object, or none when the body is not one.
std::optional<json> objectOf(const std::string& body) {
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

std::optional<std::int32_t> int32Of(const json& object, const char* key) {
    if (!object.contains(key) || !object[key].is_number_integer()) {
        return std::nullopt;
    }
    const auto value = object[key].get<std::int64_t>();
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::string> textOf(const json& object, const char* key) {
    if (!object.contains(key) || !object[key].is_string()) {
        return std::nullopt;
    }
    return object[key].get<std::string>();
}

std::string unreadable(const ServerReply& reply, const std::string& what) {
    return "the server's answer (HTTP " + std::to_string(reply.status) + ") could not be read: " + what;
}

/// Why a reply is not a success: the transfer's failure, or the server's own message for a refusal.
std::optional<std::string> refusalOf(const ServerReply& reply) {
    if (!reply.failure.empty()) {
        return reply.failure;
    }
    if (reply.status >= 200 && reply.status < 300) {
        return std::nullopt;
    }
    if (const std::optional<json> body = objectOf(reply.body);
        body && body->contains("error") && (*body)["error"].is_object()) {
        if (std::optional<std::string> message = textOf((*body)["error"], "message");
            message && !message->empty()) {
            return message;
        }
    }
    return "the server refused the request (HTTP " + std::to_string(reply.status) + ")";
}

std::string errorCodeOf(const ServerReply& reply) {
    if (const std::optional<json> body = objectOf(reply.body);
        body && body->contains("error") && (*body)["error"].is_object()) {
        return textOf((*body)["error"], "code").value_or("");
    }
    return {};
}

template <typename Response> Response failed(std::string why) {
    Response response;
    response.success = false;
    response.errorText = std::move(why);
    return response;
}

} // namespace

ServerBackend::ServerBackend(CompletionQueue& queue, Options options)
    : queue_(queue), options_(std::move(options)) {
    worker_ = std::thread([this] { workLoop(); });
}

ServerBackend::~ServerBackend() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void ServerBackend::workLoop() {
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_.load() || !jobs_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

template <typename Response>
void ServerBackend::enqueue(Behaviour& requester, Done<Response> done, std::function<Response()> exchange) {
    DeliveryGuard guard = DeliveryGuard::of(requester);
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back([this, guard, done = std::move(done), exchange = std::move(exchange)]() mutable {
            Response response = exchange();
            if (stopping_) {
                return; // nobody waits for it any more
            }
            queue_.post(guard, [done = std::move(done), response = std::move(response)] { done(response); });
        });
    }
    wake_.notify_one();
}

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

GuestSessionResponse ServerBackend::openSession() {
    const std::string body = json{{"device_id", options_.deviceId}}.dump();
    const ServerReply reply = call("POST", "/v1/session", &body, false);
    if (std::optional<std::string> why = refusalOf(reply)) {
        return failed<GuestSessionResponse>(*why);
    }
    const std::optional<json> answer = objectOf(reply.body);
    if (!answer) {
        return failed<GuestSessionResponse>(unreadable(reply, "not a JSON object"));
    }
    const std::optional<std::int32_t> playerId = int32Of(*answer, "player_id");
    const std::optional<std::string> token = textOf(*answer, "token");
    if (!playerId || *playerId <= 0) {
        return failed<GuestSessionResponse>(unreadable(reply, "no positive \"player_id\""));
    }
    if (!token || token->empty()) {
        return failed<GuestSessionResponse>(unreadable(reply, "no \"token\""));
    }
    token_ = *token;
    GuestSessionResponse response;
    response.success = true;
    response.playerId = *playerId;
    response.playerIdentifier = options_.deviceId;
    response.publicUid = textOf(*answer, "public_uid").value_or("");
    return response;
}

ServerReply ServerBackend::callWithSession(const std::string& method, const std::string& path,
                                           const std::string* body) {
    if (token_.empty()) {
        if (GuestSessionResponse session = openSession(); !session.success) {
            ServerReply reply;
            reply.failure = session.errorText;
            return reply;
        }
    }
    ServerReply reply = call(method, path, body, true);
    if (reply.status == 401 && errorCodeOf(reply) == "session_expired") {
        token_.clear();
        if (GuestSessionResponse session = openSession(); !session.success) {
            reply = ServerReply{};
            reply.failure = session.errorText;
            return reply;
        }
        reply = call(method, path, body, true);
    }
    return reply;
}

void ServerBackend::startGuestSession(Behaviour& requester, Done<GuestSessionResponse> done) {
    enqueue<GuestSessionResponse>(requester, std::move(done), [this] { return openSession(); });
}

void ServerBackend::setPlayerName(std::string name, Behaviour& requester, Done<SetPlayerNameResponse> done) {
    enqueue<SetPlayerNameResponse>(requester, std::move(done), [this, name = std::move(name)] {
        // Names are sent exactly as typed; bytes that are not UTF-8 cannot travel in JSON and are replaced.
        const std::string body = json{{"name", name}}.dump(-1, ' ', false, json::error_handler_t::replace);
        const ServerReply reply = callWithSession("POST", "/v1/player/name", &body);
        if (std::optional<std::string> why = refusalOf(reply)) {
            return failed<SetPlayerNameResponse>(*why);
        }
        const std::optional<json> answer = objectOf(reply.body);
        const std::optional<std::string> held = answer ? textOf(*answer, "name") : std::nullopt;
        if (!held) {
            return failed<SetPlayerNameResponse>(unreadable(reply, "no \"name\""));
        }
        SetPlayerNameResponse response;
        response.success = true;
        response.name = *held;
        return response;
    });
}

void ServerBackend::submitScore(std::int32_t leaderboardId, std::string memberId, std::int32_t score,
                                Behaviour& requester, Done<SubmitScoreResponse> done) {
    enqueue<SubmitScoreResponse>(
        requester, std::move(done), [this, leaderboardId, memberId = std::move(memberId), score] {
            const std::string body = json{{"score", score}, {"member_id", memberId}}.dump(
                -1, ' ', false, json::error_handler_t::replace);
            const ServerReply reply = callWithSession(
                "POST", "/v1/leaderboards/" + std::to_string(leaderboardId) + "/scores", &body);
            if (std::optional<std::string> why = refusalOf(reply)) {
                return failed<SubmitScoreResponse>(*why);
            }
            const std::optional<json> answer = objectOf(reply.body);
            if (!answer) {
                return failed<SubmitScoreResponse>(unreadable(reply, "not a JSON object"));
            }
            const std::optional<std::string> member = textOf(*answer, "member_id");
            const std::optional<std::int32_t> held = int32Of(*answer, "score");
            const std::optional<std::int32_t> rank = int32Of(*answer, "rank");
            if (!member || !held || !rank) {
                return failed<SubmitScoreResponse>(
                    unreadable(reply, "\"member_id\", \"score\" and \"rank\" expected"));
            }
            SubmitScoreResponse response;
            response.success = true;
            response.memberId = *member;
            response.score = *held;
            response.rank = *rank;
            return response;
        });
}

void ServerBackend::listLeaderboard(std::int32_t leaderboardId, std::int32_t count, Behaviour& requester,
                                    Done<ListLeaderboardResponse> done) {
    enqueue<ListLeaderboardResponse>(requester, std::move(done), [this, leaderboardId, count] {
        const ServerReply reply =
            call("GET",
                 "/v1/leaderboards/" + std::to_string(leaderboardId) + "/top?count=" + std::to_string(count),
                 nullptr, false);
        if (std::optional<std::string> why = refusalOf(reply)) {
            return failed<ListLeaderboardResponse>(*why);
        }
        const std::optional<json> answer = objectOf(reply.body);
        if (!answer || !answer->contains("entries") || !(*answer)["entries"].is_array()) {
            return failed<ListLeaderboardResponse>(unreadable(reply, "no \"entries\" list"));
        }
        ListLeaderboardResponse response;
        for (const json& item : (*answer)["entries"]) {
            const auto lacking = [&reply] {
                return failed<ListLeaderboardResponse>(
                    unreadable(reply, "an entry lacks \"rank\", \"score\" or \"player_id\""));
            };
            if (!item.is_object()) {
                return lacking();
            }
            LeaderboardEntry entry;
            // Read one by one into the entry: the optimiser then sees every value set before it is used.
            if (const auto rank = int32Of(item, "rank")) {
                entry.rank = *rank;
            } else {
                return lacking();
            }
            if (const auto score = int32Of(item, "score")) {
                entry.score = *score;
            } else {
                return lacking();
            }
            if (const auto playerId = int32Of(item, "player_id")) {
                entry.playerId = *playerId;
            } else {
                return lacking();
            }
            entry.memberId = textOf(item, "member_id").value_or(std::to_string(entry.playerId));
            // A null name stays "no name", which the leaderboard shows differently from an empty one.
            entry.playerName = textOf(item, "name");
            response.entries.push_back(std::move(entry));
        }
        response.success = true;
        return response;
    });
}

void ServerBackend::fetchOwnRank(std::int32_t leaderboardId, Behaviour& requester,
                                 Done<OwnRankResponse> done) {
    enqueue<OwnRankResponse>(requester, std::move(done), [this, leaderboardId] {
        const ServerReply reply =
            callWithSession("GET", "/v1/leaderboards/" + std::to_string(leaderboardId) + "/me", nullptr);
        if (std::optional<std::string> why = refusalOf(reply)) {
            return failed<OwnRankResponse>(*why);
        }
        const std::optional<json> answer = objectOf(reply.body);
        const std::optional<std::int32_t> rank = answer ? int32Of(*answer, "rank") : std::nullopt;
        const std::optional<std::int32_t> score = answer ? int32Of(*answer, "score") : std::nullopt;
        if (!rank || !score) {
            return failed<OwnRankResponse>(unreadable(reply, "\"rank\" and \"score\" expected"));
        }
        OwnRankResponse response;
        response.success = true;
        response.rank = *rank;
        response.score = *score;
        return response;
    });
}

} // namespace orbit
