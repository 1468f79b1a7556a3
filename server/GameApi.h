#pragma once
/// The game server's HTTP API, apart from the HTTP transport: one request in, one answer out. Every
/// refused request gets a status and a JSON body {"error": {"code": ..., "message": ...}}.
/// docs/server-api.md describes the routes.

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
    // Abuse limits. Each is a bucket per client address, device or player (never per token, which a
    // client can renew at will), kept where the storage keeps them: shared by every process on one
    // PostgreSQL database.
    BucketRule sessionsPerAddress{1.0, 60.0};     ///< new sessions from one address (IPv6: its /64)
    BucketRule sessionsPerDevice{1.0 / 10, 10.0}; ///< new sessions for one device id
    BucketRule submissions{1.0, 10.0};            ///< score submissions of one player
    BucketRule nameChanges{1.0 / 60, 5.0};        ///< name changes of one player
    BucketRule rankReads{2.0, 30.0};              ///< reads of one player's own rank

    /// Expired sessions are kept this long, so a late client hears session_expired and starts anew
    /// rather than invalid_session, then removed.
    double expiredSessionGraceSeconds = 7 * 24 * 60 * 60;
    /// Players who never named themselves nor scored are removed this long after their last session
    /// ended: nothing of theirs is lost, a returning device is simply a new player.
    double guestRetentionSeconds = 30 * 24 * 60 * 60;
    double maintenanceSeconds = 60; ///< how often the removals run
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

    /// How long answering a request may wait on storage. A transport answers the first two on the spot;
    /// the rest go to threads of their own, with a deadline, so that a storage that does not answer holds
    /// up only them.
    enum class StorageWait {
        None,  ///< answered without storage (the server clock), also while the storage does not answer
        Brief, ///< a read that the storage makes at once (a top list on SQLite)
        Long,  ///< anything that may wait on a lock, a disk sync or a database server
    };
    StorageWait storageWait(const ApiRequest& request) const;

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
    /// Removes expired sessions, idle guests and stale buckets, when it is time to.
    void maintainIfDue();
    /// Throws the 429 answer when the bucket is empty.
    void takeFromBucket(const std::string& key, const BucketRule& rule, std::string_view what);

    Storage& storage_;
    ServerClock& clock_;
    ApiSettings settings_;
    LogLine log_;
    /// Steady-clock ticks after which the next request removes what has expired.
    std::atomic<std::int64_t> nextMaintenance_{0};
};

} // namespace orbit::server
