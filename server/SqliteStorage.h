#pragma once
/// The embedded storage: one SQLite file in write-ahead-log mode. Writes go through one connection:
/// score submissions that arrive together are committed as one transaction, by the caller of the first
/// of them, and the log is checkpointed by a thread of its own, so no submission waits for a checkpoint.
/// Reads use a small pool of their own connections, so top lists are served while a submission commits. Every
/// statement is prepared once per connection and only bound afterwards.

#include "server/Storage.h"

#include <filesystem>
#include <memory>

namespace orbit::server {

/// One player the benchmark seeder writes in bulk.
struct SeedPlayer {
    std::string deviceDigest;
    std::string publicUid;
    std::int32_t score = 0;
    std::string sessionDigest; ///< when not empty, a session for the player is added too
    std::int64_t sessionExpiresAt = 0;
};

/// When a commit counts as done. Normal: once it is in the write-ahead log, which survives the server
/// being killed but not the machine losing power; Full: once the log is synced to the disk too, which
/// costs a disk sync per commit (submissions are grouped to share it).
enum class SqliteSync { Normal, Full };

class SqliteStorage final : public Storage {
public:
    /// Opens or creates the file (and its folder) and its tables. Throws StorageError.
    /// `readers` is the number of read connections.
    explicit SqliteStorage(const std::filesystem::path& file, int readers = 4,
                           SqliteSync sync = SqliteSync::Normal, const StorageSettings& settings = {});
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    std::string kind() const override { return "sqlite"; }
    /// Write-ahead logging lets readers read while the writer writes.
    bool readsTopAtOnce() const override { return true; }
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
    /// The buckets live in this process: one server process owns a SQLite file.
    bool takeFromBucket(const std::string& key, const BucketRule& rule, double now) override;

    /// Adds many players with one score (and maybe a session) each in a single transaction, for
    /// benchmarks; answers their ids in the order given.
    /// The largest size the write-ahead log was seen at by the checkpoints, in bytes.
    std::int64_t largestWalBytes() const;

    std::vector<std::int32_t> seed(std::int32_t leaderboardId, const std::vector<SeedPlayer>& players);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace orbit::server
