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
    PostgresStorage(const std::string& connectionInfo, int connections = 4);
    ~PostgresStorage() override;
    PostgresStorage(const PostgresStorage&) = delete;
    PostgresStorage& operator=(const PostgresStorage&) = delete;

    std::string kind() const override { return "postgres"; }
    void ping() override;
    PlayerRecord playerForDevice(const std::string& deviceDigest, const std::string& newPublicUid) override;
    void addSession(const std::string& tokenDigest, const SessionRecord& session) override;
    std::optional<SessionRecord> findSession(const std::string& tokenDigest) override;
    void dropSessionsExpiredBefore(std::int64_t unixSeconds) override;
    void setPlayerName(std::int32_t playerId, const std::string& name) override;
    bool leaderboardExists(std::int32_t leaderboardId) override;
    RankedScore submitScore(std::int32_t leaderboardId, std::int32_t playerId, std::int32_t score) override;
    std::vector<LeaderboardEntry> top(std::int32_t leaderboardId, int count) override;
    RankedScore rankOf(std::int32_t leaderboardId, std::int32_t playerId) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace orbit::server
