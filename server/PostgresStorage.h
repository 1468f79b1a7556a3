#pragma once
/// The shared storage: one PostgreSQL database that many server processes use at once. Each process
/// keeps a small pool of connections, each with every statement prepared once. Submissions of one player
/// are serialised by a row lock on that player, so two servers never both count the same best score.

#include "server/Storage.h"

#include <memory>

namespace orbit::server {

class PostgresStorage final : public Storage {
public:
    /// Connects `connections` times with the libpq connection string and creates the tables when they
    /// are missing. Throws StorageError (never with the connection string in the message).
    PostgresStorage(const std::string& connectionInfo, int connections = 4,
                    const StorageSettings& settings = {});
    ~PostgresStorage() override;
    PostgresStorage(const PostgresStorage&) = delete;
    PostgresStorage& operator=(const PostgresStorage&) = delete;

    std::string kind() const override { return "postgres"; }
    void ping() override;
    PlayerRecord playerForDevice(const std::string& deviceDigest, const std::string& newPublicUid) override;
    void addSession(const std::string& tokenDigest, const SessionRecord& session) override;
    std::optional<SessionRecord> findSession(const std::string& tokenDigest) override;
    std::int64_t dropSessionsExpiredBefore(std::int64_t unixSeconds) override;
    std::int64_t removeIdleGuests(std::int64_t unixSeconds) override;
    void forgetBucketsUnusedSince(double unixSeconds) override;
    void checkWritable() override;
    void setPlayerName(std::int32_t playerId, const std::string& name) override;
    bool leaderboardExists(std::int32_t leaderboardId) override;
    RankedScore submitScore(std::int32_t leaderboardId, std::int32_t playerId, std::int32_t score) override;
    std::vector<LeaderboardEntry> top(std::int32_t leaderboardId, int count) override;
    RankedScore rankOf(std::int32_t leaderboardId, std::int32_t playerId) override;
    /// The buckets are rows of the database, so every process behind one address shares them.
    bool takeFromBucket(const std::string& key, const BucketRule& rule, double now) override;

    /// The database server process behind one of the pool's connections (the only one with a pool of
    /// one), for tests that freeze it.
    int backendProcessForTests();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace orbit::server
