#pragma once
/// The game server's HTTP API, apart from the HTTP transport: one request in, one answer out. Every
/// refused request gets a status and a JSON body {"error": {"code": ..., "message": ...}}.
/// docs/server-api.md describes the routes.

#include "server/RateLimiter.h"
#include "server/ServerClock.h"
#include "server/Storage.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace orbit::server {

struct ApiRequest {
    std::string method;
    std::string path;                         ///< without the query
    std::map<std::string, std::string> query; ///< first value of each parameter
    std::string authorization;                ///< the Authorization header, empty when absent
    std::string body;
    std::string clientAddress; ///< the peer's IP address as text
};

struct ApiResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::string allow; ///< the Allow header of a 405
};

struct ApiSettings {
    std::int64_t sessionSeconds = 24 * 60 * 60; ///< how long a session token lasts
    bool allowTestClock = false;                ///< serve POST /test/clock
    double submitsPerSecond = 1.0;              ///< refill of each session's submission bucket
    double submitBurst = 10.0;                  ///< submissions a session may make at once
};

/// The error body for a status and code, also for errors the transport answers by itself.
std::string errorBody(std::string_view code, std::string_view message);

/// True for the (decoded) paths the API answers, whatever their method: they win over any file of the
/// same name.
bool isApiPath(std::string_view path);

class GameApi {
public:
    using LogLine = std::function<void(const std::string&)>;

    /// `storage`, `clock` and `log` must outlive the API. Safe to call from many threads at once.
    GameApi(Storage& storage, ServerClock& clock, ApiSettings settings, LogLine log);

    ApiResponse handle(const ApiRequest& request);

    /// False for the requests answered without storage (the server clock), which a transport can serve
    /// on the spot even while the storage does not answer.
    static bool usesStorage(const ApiRequest& request);

private:
    struct Route;
    ApiResponse dispatch(const ApiRequest& request);
    ApiResponse startSession(const ApiRequest& request);
    ApiResponse setName(const ApiRequest& request);
    ApiResponse submitScore(const ApiRequest& request, std::int32_t leaderboardId);
    ApiResponse topScores(const ApiRequest& request, std::int32_t leaderboardId);
    ApiResponse ownRank(const ApiRequest& request, std::int32_t leaderboardId);
    ApiResponse serverTime();
    ApiResponse health();
    ApiResponse setTestClock(const ApiRequest& request);

    Storage& storage_;
    ServerClock& clock_;
    ApiSettings settings_;
    LogLine log_;
    RateLimiter submitLimiter_;
    std::atomic<std::uint64_t> sessionsStarted_{0};
};

} // namespace orbit::server
