#pragma once
/// Where the game server keeps players, sessions and scores. One interface, two back ends (an embedded
/// SQLite file and a shared PostgreSQL database); the HTTP layer never sees which one it talks to.
/// Every call may come from any worker thread at the same time. A call that cannot reach or use the
/// database throws StorageError; nothing is half-written then.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orbit::server {

/// The leaderboard that exists from the first start.
inline constexpr std::int32_t kMainLeaderboardId = 9904;

struct StorageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The database did not answer in time (a statement timeout, a lock held too long, a connection that
/// cannot be made or went silent) or cannot take writes now (its disk is full). The request may succeed
/// later or on another server: the API answers 503 storage_unavailable.
struct StorageUnavailable : StorageError {
    using StorageError::StorageError;
};

/// How long the storage waits for its database before a call fails with StorageUnavailable. Each is
/// shorter than the front's storage deadline, so a worker that waited on a hung database is free again
/// soon after its request was answered 503.
struct StorageSettings {
    double connectSeconds = 3;   ///< PostgreSQL: connect_timeout
    double statementSeconds = 4; ///< PostgreSQL: statement_timeout, and the wait for any answer
    double busySeconds = 4;      ///< SQLite: how long a write waits for the file's lock
    /// SQLite: the health check reports the storage unwritable below this much free disk space.
    double minFreeBytes = 64.0 * 1024 * 1024;
};

/// A token bucket: up to `burst` uses at once, regaining `perSecond`.
struct BucketRule {
    double perSecond = 1.0;
    double burst = 10.0;
};

struct PlayerRecord {
    std::int32_t playerId = 0;       ///< > 0, stable for one device
    std::string publicUid;           ///< random, shown to others in place of the numeric id if wanted
    std::optional<std::string> name; ///< empty until the player chose one
};

struct SessionRecord {
    std::int32_t playerId = 0;
    std::int64_t expiresAt = 0; ///< unix seconds
};

struct RankedScore {
    std::int32_t score = 0; ///< the best score held
    std::int64_t rank = 0;  ///< 1-based; 0 when the player has no score on the board
};

/// The name a leaderboard entry shows, as an SQL expression over the players table `p` that both storages
/// understand: the name the player chose or, until they choose one, "GUEST-" and the first six characters
/// of their public id in capitals, so no entry of the list is blank.
#define GUEST_NAME_SQL "COALESCE(p.name, 'GUEST-' || UPPER(SUBSTR(p.public_uid, 1, 6)))"

struct LeaderboardEntry {
    std::int64_t rank = 0;
    std::int32_t playerId = 0;
    std::optional<std::string> name;
    std::int32_t score = 0;
};

class Storage {
public:
    virtual ~Storage() = default;

    /// "sqlite" or "postgres", as the health check reports it.
    virtual std::string kind() const = 0;
    /// Throws StorageError when the database does not answer.
    virtual void ping() = 0;
    /// True when the top lists are read from a local file on connections of their own, which no writer
    /// and no other server holds up: such a read takes microseconds, and a transport may make it on the
    /// spot rather than hand it to a storage thread.
    virtual bool readsTopAtOnce() const { return false; }

    /// The player registered under this device (by the digest of its id), created on first sight.
    virtual PlayerRecord playerForDevice(const std::string& deviceDigest,
                                         const std::string& newPublicUid) = 0;
    /// Remembers a session by the digest of its token.
    virtual void addSession(const std::string& tokenDigest, const SessionRecord& session) = 0;
    virtual std::optional<SessionRecord> findSession(const std::string& tokenDigest) = 0;
    /// Sessions that expired before this time are forgotten; answers how many.
    virtual std::int64_t dropSessionsExpiredBefore(std::int64_t unixSeconds) = 0;
    /// Players who never named themselves nor scored, made before this time and with no session
    /// expiring after it, are removed with their sessions; answers how many (a batch at a time: call
    /// again while it answers a full batch).
    virtual std::int64_t removeIdleGuests(std::int64_t unixSeconds) = 0;
    /// Abuse-limit buckets not used since this time (long full again) are forgotten.
    virtual void forgetBucketsUnusedSince(double unixSeconds) = 0;
    /// Throws StorageUnavailable when the storage cannot take a write now (its disk is full, its
    /// database read-only or locked), StorageError when it does not answer at all.
    virtual void checkWritable() = 0;

    virtual void setPlayerName(std::int32_t playerId, const std::string& name) = 0;

    virtual bool leaderboardExists(std::int32_t leaderboardId) = 0;
    /// Keeps the better of the held and the submitted score (a tie keeps the earlier one) and answers
    /// the best now held with its rank. `score` is >= 0.
    virtual RankedScore submitScore(std::int32_t leaderboardId, std::int32_t playerId,
                                    std::int32_t score) = 0;
    /// Best first; equal scores in the order they were reached, then by player id.
    virtual std::vector<LeaderboardEntry> top(std::int32_t leaderboardId, int count) = 0;
    virtual RankedScore rankOf(std::int32_t leaderboardId, std::int32_t playerId) = 0;

    /// Takes one use from the bucket named `key` under `rule` at `now` (unix seconds); false when the
    /// bucket is empty. Every server process on one shared database draws from the same buckets.
    virtual bool takeFromBucket(const std::string& key, const BucketRule& rule, double now) = 0;
};

} // namespace orbit::server
