#include "server/SqliteStorage.h"

#include "server/ConnectionPool.h"
#include "server/RankBuckets.h"
#include "server/TokenBuckets.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <thread>
#include <tuple>

namespace orbit::server {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    device_digest TEXT NOT NULL UNIQUE,
    public_uid TEXT NOT NULL UNIQUE,
    name TEXT
);
CREATE TABLE IF NOT EXISTS sessions (
    token_digest TEXT PRIMARY KEY,
    player_id INTEGER NOT NULL REFERENCES players(id),
    expires_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions(expires_at);
CREATE TABLE IF NOT EXISTS leaderboards (id INTEGER PRIMARY KEY);
INSERT OR IGNORE INTO leaderboards(id) VALUES (9904);
CREATE TABLE IF NOT EXISTS scores (
    leaderboard_id INTEGER NOT NULL REFERENCES leaderboards(id),
    player_id INTEGER NOT NULL REFERENCES players(id),
    score INTEGER NOT NULL,
    reached INTEGER NOT NULL,
    PRIMARY KEY (leaderboard_id, player_id)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS scores_by_rank ON scores(leaderboard_id, score DESC, reached, player_id);
CREATE TABLE IF NOT EXISTS rank_counts (
    leaderboard_id INTEGER NOT NULL,
    level INTEGER NOT NULL,
    bucket INTEGER NOT NULL,
    players INTEGER NOT NULL,
    PRIMARY KEY (leaderboard_id, level, bucket)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;
INSERT OR IGNORE INTO counters(name, value) VALUES ('reached', 0);
INSERT OR IGNORE INTO counters(name, value) VALUES ('health', 0);
CREATE INDEX IF NOT EXISTS sessions_by_player ON sessions(player_id, expires_at);
CREATE INDEX IF NOT EXISTS scores_by_player ON scores(player_id);
)sql";

// Files made before players had a creation time get one; those players count as made long ago.
constexpr const char* kAddCreated = "ALTER TABLE players ADD COLUMN created INTEGER NOT NULL DEFAULT 0";

// A player of `p` who never named themselves nor scored, made before ?1 and with no session expiring
// after it.
#define IDLE_GUEST_SQL                                                                                       \
    "p.name IS NULL AND p.created < ?1 AND NOT EXISTS (SELECT 1 FROM scores s WHERE s.player_id = p.id)"     \
    " AND NOT EXISTS (SELECT 1 FROM sessions t WHERE t.player_id = p.id AND t.expires_at >= ?1)"

// Idle guests are looked for among this many player ids at a time, each look a short read: a long one
// would hold a snapshot that keeps the write-ahead log from starting over, and the writers with it.
constexpr std::int64_t kGuestScanIds = 5000;
constexpr std::size_t kGuestBatch = 1000;

// The write-ahead log is copied back into the database and started over once it holds this much, and a
// log left behind is cut to it: under any write rate the log stays within a few times this size. Each
// start-over holds the writers back while it copies what they wrote last, so it is not done more often
// than the bound needs; the file keeps its size in between, so writers reuse it rather than grow it.
constexpr std::int64_t kWalLimitBytes = 16 * 1024 * 1024;
constexpr std::int64_t kPageBytes = 4096; // SQLite's default page size, which these files keep

[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    const std::string message = "sqlite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    const int code = db ? (sqlite3_extended_errcode(db) & 0xff) : SQLITE_NOMEM;
    // A lock held past the busy timeout, or a full disk: the file may take the write later.
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_FULL) {
        throw StorageUnavailable(message);
    }
    throw StorageError(message);
}

// A use goes bind, step, read, reset; parameters count from 1 and columns from 0.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
            SQLITE_OK) {
            fail(db, "prepare");
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, std::int64_t value) { check(sqlite3_bind_int64(stmt_, index, value)); }
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the string may be gone when step
    // runs.
    void bind(int index, const std::string& value) {
        check(
            sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
    }
    /// True while a row is there to read.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc != SQLITE_DONE) {
            fail(db_, "step");
        }
        return false;
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::optional<std::string> text(int column) const {
        if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) {
            return std::nullopt;
        }
        // The text is fetched before its size, because fetching may convert the value and change
        // its length. The pointer dies with the next step or reset, hence the copy.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
    }
    // sqlite3_reset keeps the bound values, so they are cleared separately. Its return code would
    // only repeat an error that step has already thrown.
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    void check(int rc) const {
        if (rc != SQLITE_OK) {
            fail(db_, "bind");
        }
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

/// A cached statement in use; resets it when the use ends, so the next caller finds it clean.
class Query {
public:
    explicit Query(Statement& statement) : statement_(statement) {}
    ~Query() { statement_.reset(); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    Statement* operator->() { return &statement_; }

private:
    Statement& statement_;
};

class Connection {
public:
    Connection(const std::filesystem::path& file, SqliteSync sync, double busySeconds) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            const std::string message = "cannot open " + file.string();
            sqlite3_close(db_);
            db_ = nullptr;
            throw StorageError("sqlite: " + message);
        }
        sqlite3_busy_timeout(db_, static_cast<int>(busySeconds * 1000));
        execute(sync == SqliteSync::Full
                    ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;"
                    : "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
        const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(kWalLimitBytes);
        execute(limit.c_str());
    }
    ~Connection() {
        statements_.clear();
        sqlite3_close(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Fixed statements only (schema, pragmas): nothing from outside is ever part of this text.
    void execute(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            sqlite3_free(error);
            fail(db_, "execute");
        }
    }

    /// The write-ahead log's frames and those copied back, after a checkpoint of this kind.
    std::pair<int, int> checkpoint(int mode) {
        int logged = 0;
        int copied = 0;
        if (sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &logged, &copied) != SQLITE_OK) {
            fail(db_, "checkpoint");
        }
        return {logged, copied};
    }

    sqlite3* handle() const { return db_; }

    // Prepares each SQL text once per connection and then returns the same Statement. Overlapping
    // uses of one text would share bindings and rows, so a Query must end before its text is asked
    // for again.
    Statement& statement(const std::string& sql) {
        auto found = statements_.find(sql);
        if (found == statements_.end()) {
            found = statements_.emplace(sql, std::make_unique<Statement>(db_, sql)).first;
        }
        return *found->second;
    }

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements_;
};

/// A writing transaction takes the write lock at once (BEGIN IMMEDIATE), so two writers never deadlock
/// upgrading a read lock; a reading one only pins a snapshot, so several queries see the same board.
class Transaction {
public:
    enum class Kind { Write, Read };
    explicit Transaction(Connection& connection, Kind kind = Kind::Write) : connection_(connection) {
        Query begin(connection_.statement(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED"));
        begin->step();
    }
    ~Transaction() {
        if (!done_) {
            try {
                Query rollback(connection_.statement("ROLLBACK"));
                rollback->step();
            } catch (const StorageError&) {
                // The failed statement already ended the transaction.
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        Query commit(connection_.statement("COMMIT"));
        commit->step();
        // Reached only when COMMIT succeeded; after a failed one the destructor still rolls back.
        done_ = true;
    }

private:
    Connection& connection_;
    bool done_ = false;
};

// SQLite ids have 64 bits and player ids 32: 2147483647 passes, 2147483648 throws instead of being
// cut to a wrong player.
std::int32_t checkedPlayerId(std::int64_t id) {
    if (id <= 0 || id > std::numeric_limits<std::int32_t>::max()) {
        throw StorageError("sqlite: player id out of range");
    }
    return static_cast<std::int32_t>(id);
}

std::optional<PlayerRecord> findPlayer(Connection& db, const std::string& deviceDigest) {
    Query q(db.statement("SELECT id, public_uid, name FROM players WHERE device_digest = ?1"));
    q->bind(1, deviceDigest);
    if (!q->step()) {
        return std::nullopt;
    }
    return PlayerRecord{checkedPlayerId(q->integer(0)), q->text(1).value_or(""), q->text(2)};
}

// Adds up the counters of each span from bucketsAbove. For score 100, level 0 covers scores 101 to
// 111, level 1 buckets 7 to 15 (scores 112 to 255), level 2 buckets 1 to 15 (256 to 4095), and so
// on. SUM over no rows is NULL, which COALESCE turns into 0.
std::int64_t playersAbove(Connection& db, std::int32_t leaderboardId, std::int32_t score) {
    std::int64_t above = 0;
    for (const BucketSpan& span : bucketsAbove(score)) {
        Query q(db.statement("SELECT COALESCE(SUM(players), 0) FROM rank_counts"
                             " WHERE leaderboard_id = ?1 AND level = ?2 AND bucket > ?3 AND bucket < ?4"));
        q->bind(1, leaderboardId);
        q->bind(2, span.level);
        q->bind(3, span.after);
        q->bind(4, span.before);
        q->step();
        above += q->integer(0);
    }
    return above;
}

// The rank is 1 plus the players with a higher score plus those ahead in a tie: 3 above and 2
// earlier ties give 6. Call it inside a transaction, so that its queries see one state of the
// board. A player without a score gets a default RankedScore.
RankedScore rankWithin(Connection& db, std::int32_t leaderboardId, std::int32_t playerId) {
    std::int32_t score = 0;
    std::int64_t reached = 0;
    {
        Query q(
            db.statement("SELECT score, reached FROM scores WHERE leaderboard_id = ?1 AND player_id = ?2"));
        q->bind(1, leaderboardId);
        q->bind(2, playerId);
        if (!q->step()) {
            return {};
        }
        score = static_cast<std::int32_t>(q->integer(0));
        reached = q->integer(1);
    }
    // This tie order has to match the ORDER BY in top, or a rank would differ from the place in
    // the list.
    Query ties(db.statement("SELECT COUNT(*) FROM scores WHERE leaderboard_id = ?1 AND score = ?2"
                            " AND (reached < ?3 OR (reached = ?3 AND player_id < ?4))"));
    ties->bind(1, leaderboardId);
    ties->bind(2, score);
    ties->bind(3, reached);
    ties->bind(4, playerId);
    ties->step();
    return {score, 1 + playersAbove(db, leaderboardId, score) + ties->integer(0)};
}

// Applies each +1 or -1, creating counters that do not exist yet. A move from 20 to 25 changes
// only level 0, since both scores lie in bucket 1 of level 1; a first score adds one at all 8
// levels. Run it in the transaction that changes the score row, or ranks drift from scores.
void moveInRankCounts(Connection& db, std::int32_t leaderboardId, std::optional<std::int32_t> from,
                      std::int32_t to) {
    for (const BucketChange& change : bucketChanges(from, to)) {
        Query q(db.statement(
            "INSERT INTO rank_counts(leaderboard_id, level, bucket, players) VALUES (?1, ?2, ?3, ?4)"
            " ON CONFLICT(leaderboard_id, level, bucket) DO UPDATE SET players = players + ?4"));
        q->bind(1, leaderboardId);
        q->bind(2, change.level);
        q->bind(3, change.bucket);
        q->bind(4, change.players);
        q->step();
    }
}

// Hands out growing numbers that order equal scores by when they were stored. The increment
// belongs to the caller's transaction and is undone with it. SQLite completes the update before
// returning the row, so one step is enough.
std::int64_t nextReached(Connection& db) {
    Query q(db.statement("UPDATE counters SET value = value + 1 WHERE name = 'reached' RETURNING value"));
    q->step();
    return q->integer(0);
}

// Stores a score only when it beats the player's best, and returns the standing either way. With
// 500 held, another 500 keeps the old reached number and so the place among ties. The old best is
// read first because moveInRankCounts must take the player out of its buckets.
RankedScore applySubmission(Connection& db, std::int32_t leaderboardId, std::int32_t playerId,
                            std::int32_t score) {
    std::optional<std::int32_t> held;
    {
        Query q(db.statement("SELECT score FROM scores WHERE leaderboard_id = ?1 AND player_id = ?2"));
        q->bind(1, leaderboardId);
        q->bind(2, playerId);
        if (q->step()) {
            held = static_cast<std::int32_t>(q->integer(0));
        }
    }
    if (!held || score > *held) {
        const std::int64_t reached = nextReached(db);
        {
            Query q(db.statement(
                "INSERT INTO scores(leaderboard_id, player_id, score, reached) VALUES (?1, ?2, ?3, ?4)"
                " ON CONFLICT(leaderboard_id, player_id)"
                " DO UPDATE SET score = excluded.score, reached = excluded.reached"));
            q->bind(1, leaderboardId);
            q->bind(2, playerId);
            q->bind(3, score);
            q->bind(4, reached);
            q->step();
        }
        moveInRankCounts(db, leaderboardId, held, score);
    }
    return rankWithin(db, leaderboardId, playerId);
}

} // namespace

struct SqliteStorage::Impl {
    std::mutex writeMutex;
    std::unique_ptr<Connection> writer;

    // Submissions are committed in groups, led by the callers themselves: a submission that finds no
    // commit under way commits every submission queued by then (its own among them) as one transaction on its
    // caller's thread; those that arrive meanwhile wait, and once that commit is done the first of them
    // leads the next group. No submission waits for another thread to wake before its commit can start,
    // and with SqliteSync::Full a group shares one disk sync.
    struct PendingSubmission {
        std::int32_t leaderboardId;
        std::int32_t playerId;
        std::int32_t score;
        std::optional<RankedScore> answer;
        std::exception_ptr failure;
        bool finished = false; ///< under queueMutex
        std::condition_variable wake;
    };
    std::mutex queueMutex;
    std::vector<PendingSubmission*> queue;
    bool committing = false; ///< a caller leads a group's commit
    bool stopping = false;

    // The log is copied back into the database file by a thread of its own, so that no submission waits
    // for a checkpoint inside its commit. PASSIVE never blocks the writer or the readers, and once it has
    // copied everything a writer starts the log over; but under a steady stream of writes it never quite
    // catches up, and the log would grow without end. Once the log passes its bound, the checkpointer
    // copies what it can while the writers go on, then holds them back for a RESTART checkpoint, which
    // waits (within the busy timeout) for the readers of older snapshots to finish, copies what was
    // written meanwhile and starts the log over.
    std::filesystem::path walFile;
    std::unique_ptr<Connection> checkpointConnection;
    std::thread checkpointer;
    std::condition_variable checkpointWake;
    std::atomic<std::int64_t> largestWal{0};

    /// After each commit of the writer: a log past its bound wakes the checkpointer at once rather than
    /// at its next round. A log twice past it (the checkpointer starved of time on a busy machine) is
    /// truncated by the writer itself, which holds the write lock already, before it writes more.
    static int afterCommit(void* self, sqlite3* db, const char*, int frames) {
        const std::int64_t bytes = static_cast<std::int64_t>(frames) * kPageBytes;
        if (bytes > 2 * kWalLimitBytes) {
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
        } else if (bytes > kWalLimitBytes) {
            static_cast<Impl*>(self)->checkpointWake.notify_one();
        }
        return SQLITE_OK;
    }

    /// Frames few enough for the writers to wait while they are copied.
    static constexpr int kLastCopyFrames = 128;

    void checkpointLoop() {
        std::unique_lock lock(queueMutex);
        while (!stopping) {
            // Each checkpoint syncs the disk twice: a steady pace, not one per commit.
            checkpointWake.wait_for(lock, std::chrono::milliseconds(250));
            lock.unlock();
            std::error_code error;
            const auto size = static_cast<std::int64_t>(std::filesystem::file_size(walFile, error));
            if (!error) {
                largestWal = std::max(largestWal.load(), size);
            }
            try {
                auto [logged, copied] = checkpointConnection->checkpoint(SQLITE_CHECKPOINT_PASSIVE);
                if (!error && size > kWalLimitBytes) {
                    // Each pass copies what was written during the last one: a few passes leave only a
                    // little for the writers to wait on.
                    for (int pass = 0; pass < 4; ++pass) {
                        const int before = copied;
                        std::tie(logged, copied) =
                            checkpointConnection->checkpoint(SQLITE_CHECKPOINT_PASSIVE);
                        if (copied - before < kLastCopyFrames) {
                            break;
                        }
                    }
                    // Holding the write lock of this process keeps the writers from taking the file's
                    // write lock back between the checkpoint's tries, which they would win every time.
                    std::lock_guard writing(writeMutex);
                    checkpointConnection->checkpoint(SQLITE_CHECKPOINT_RESTART);
                }
            } catch (const StorageError&) {
                // Busy or failed this time; the next round copies what is left.
            }
            lock.lock();
        }
    }

    /// Called with `lock` held on queueMutex and no commit under way: commits what is queued, answers it,
    /// and wakes the first of those queued meanwhile to lead the next group.
    void leadCommit(std::unique_lock<std::mutex>& lock) {
        committing = true;
        std::vector<PendingSubmission*> group;
        group.swap(queue);
        lock.unlock();
        commitGroup(group);
        lock.lock();
        for (PendingSubmission* submission : group) {
            submission->finished = true;
            submission->wake.notify_one();
        }
        committing = false;
        if (!queue.empty()) {
            queue.front()->wake.notify_one();
        }
    }

    void commitGroup(const std::vector<PendingSubmission*>& group) {
        std::vector<std::optional<RankedScore>> answers(group.size());
        std::vector<std::exception_ptr> failures(group.size());
        try {
            std::lock_guard lock(writeMutex);
            Connection& db = *writer;
            Transaction transaction(db);
            for (std::size_t i = 0; i < group.size(); ++i) {
                // One bad submission must not take the others of its group with it.
                Query(db.statement("SAVEPOINT submission"))->step();
                try {
                    answers[i] =
                        applySubmission(db, group[i]->leaderboardId, group[i]->playerId, group[i]->score);
                } catch (const StorageError&) {
                    failures[i] = std::current_exception();
                    Query(db.statement("ROLLBACK TO submission"))->step();
                }
                Query(db.statement("RELEASE submission"))->step();
            }
            transaction.commit();
        } catch (...) {
            // Anything else too: whoever waits on this group must hear of it, not wait for good.
            for (PendingSubmission* submission : group) {
                submission->failure = std::current_exception();
            }
            return;
        }
        for (std::size_t i = 0; i < group.size(); ++i) {
            group[i]->failure = failures[i];
            group[i]->answer = answers[i];
        }
    }

    TokenBuckets buckets;
    std::filesystem::path file;
    StorageSettings settings;

    /// Read connections, one for the length of one call.
    ConnectionPool<Connection> readers;
    using ReadLease = ConnectionPool<Connection>::Lease;
};

SqliteStorage::SqliteStorage(const std::filesystem::path& file, int readers, SqliteSync sync,
                             const StorageSettings& settings)
    : impl_(std::make_unique<Impl>()) {
    impl_->file = file;
    impl_->settings = settings;
    impl_->walFile = file.string() + "-wal";
    const double busy = settings.busySeconds;
    std::error_code ignored;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    impl_->writer = std::make_unique<Connection>(file, sync, busy);
    impl_->writer->execute("BEGIN IMMEDIATE");
    try {
        impl_->writer->execute(kSchema);
        try {
            impl_->writer->execute(kAddCreated);
        } catch (const StorageError&) {
            // The column is there already.
        }
        impl_->writer->execute("COMMIT");
    } catch (const StorageError&) {
        impl_->writer->execute("ROLLBACK");
        throw;
    }
    for (int i = 0; i < std::max(1, readers); ++i) {
        impl_->readers.add(std::make_unique<Connection>(file, sync, busy));
    }
    impl_->writer->execute("PRAGMA wal_autocheckpoint=0");
    sqlite3_wal_hook(impl_->writer->handle(), &Impl::afterCommit, impl_.get());
    impl_->checkpointConnection = std::make_unique<Connection>(file, sync, busy);
    impl_->checkpointer = std::thread([impl = impl_.get()] { impl->checkpointLoop(); });
}

SqliteStorage::~SqliteStorage() {
    {
        std::lock_guard lock(impl_->queueMutex);
        impl_->stopping = true;
    }
    impl_->checkpointWake.notify_one();
    impl_->checkpointer.join();
}

void SqliteStorage::ping() {
    Impl::ReadLease db(impl_->readers);
    // Declared after the lease, so the statement is reset before the lease ends; the other reading
    // methods keep this order too.
    Query q((*db).statement("SELECT 1"));
    q->step();
}

PlayerRecord SqliteStorage::playerForDevice(const std::string& deviceDigest,
                                            const std::string& newPublicUid) {
    {
        Impl::ReadLease db(impl_->readers);
        if (auto player = findPlayer(*db, deviceDigest)) {
            return *player;
        }
    }
    std::lock_guard lock(impl_->writeMutex);
    Connection& db = *impl_->writer;
    Transaction transaction(db);
    if (auto player = findPlayer(db, deviceDigest)) {
        return *player;
    }
    {
        Query q(db.statement("INSERT INTO players(device_digest, public_uid, created)"
                             " VALUES (?1, ?2, CAST(strftime('%s', 'now') AS INTEGER)) RETURNING id"));
        q->bind(1, deviceDigest);
        q->bind(2, newPublicUid);
        q->step();
        checkedPlayerId(q->integer(0));
    }
    auto player = findPlayer(db, deviceDigest);
    transaction.commit();
    return *player;
}

// A single statement commits by itself, so no Transaction is needed. A digest already present or
// an unknown player id throws StorageError.
void SqliteStorage::addSession(const std::string& tokenDigest, const SessionRecord& session) {
    std::lock_guard lock(impl_->writeMutex);
    Query q(impl_->writer->statement(
        "INSERT INTO sessions(token_digest, player_id, expires_at) VALUES (?1, ?2, ?3)"));
    q->bind(1, tokenDigest);
    q->bind(2, session.playerId);
    q->bind(3, session.expiresAt);
    q->step();
}

// Expired sessions are returned as well; the caller has to compare expiresAt with the time.
std::optional<SessionRecord> SqliteStorage::findSession(const std::string& tokenDigest) {
    Impl::ReadLease db(impl_->readers);
    Query q((*db).statement("SELECT player_id, expires_at FROM sessions WHERE token_digest = ?1"));
    q->bind(1, tokenDigest);
    if (!q->step()) {
        return std::nullopt;
    }
    return SessionRecord{checkedPlayerId(q->integer(0)), q->integer(1)};
}

std::int64_t SqliteStorage::dropSessionsExpiredBefore(std::int64_t unixSeconds) {
    std::lock_guard lock(impl_->writeMutex);
    Query q(impl_->writer->statement("DELETE FROM sessions WHERE expires_at < ?1"));
    q->bind(1, unixSeconds);
    q->step();
    return sqlite3_changes64(impl_->writer->handle());
}

std::int64_t SqliteStorage::removeIdleGuests(std::int64_t unixSeconds) {
    std::vector<std::int64_t> idle;
    {
        Impl::ReadLease db(impl_->readers);
        std::int64_t lastId = 0;
        {
            Query q((*db).statement("SELECT COALESCE(MAX(id), 0) FROM players"));
            q->step();
            lastId = q->integer(0);
        }
        for (std::int64_t after = 0; after < lastId && idle.size() < kGuestBatch; after += kGuestScanIds) {
            Query q((*db).statement(
                "SELECT p.id FROM players p WHERE p.id > ?2 AND p.id <= ?3 AND " IDLE_GUEST_SQL " LIMIT ?4"));
            q->bind(1, unixSeconds);
            q->bind(2, after);
            q->bind(3, after + kGuestScanIds);
            q->bind(4, static_cast<std::int64_t>(kGuestBatch - idle.size()));
            while (q->step()) {
                idle.push_back(q->integer(0));
            }
        }
    }
    if (idle.empty()) {
        return 0;
    }
    // Each is looked at again under the write lock: one may have named themselves or scored meanwhile.
    std::lock_guard lock(impl_->writeMutex);
    Connection& db = *impl_->writer;
    Transaction transaction(db);
    std::int64_t removed = 0;
    for (const std::int64_t id : idle) {
        {
            Query sessions(db.statement("DELETE FROM sessions WHERE player_id = ?2 AND EXISTS"
                                        " (SELECT 1 FROM players p WHERE p.id = ?2 AND " IDLE_GUEST_SQL ")"));
            sessions->bind(1, unixSeconds);
            sessions->bind(2, id);
            sessions->step();
        }
        Query players(db.statement("DELETE FROM players WHERE id IN"
                                   " (SELECT p.id FROM players p WHERE p.id = ?2 AND " IDLE_GUEST_SQL ")"));
        players->bind(1, unixSeconds);
        players->bind(2, id);
        players->step();
        removed += sqlite3_changes64(db.handle());
    }
    transaction.commit();
    return removed;
}

void SqliteStorage::forgetBucketsUnusedSince(double) {
    // The buckets in memory forget themselves once full.
}

void SqliteStorage::checkWritable() {
    std::error_code error;
    const auto space =
        std::filesystem::space(impl_->file.has_parent_path() ? impl_->file.parent_path() : ".", error);
    if (!error && static_cast<double>(space.available) < impl_->settings.minFreeBytes) {
        throw StorageUnavailable(
            "sqlite: the disk holding the database has " + std::to_string(space.available / (1024 * 1024)) +
            " MB free, less than " +
            std::to_string(static_cast<std::int64_t>(impl_->settings.minFreeBytes / (1024 * 1024))) + " MB");
    }
    std::lock_guard lock(impl_->writeMutex);
    Query q(impl_->writer->statement("UPDATE counters SET value = value + 1 WHERE name = 'health'"));
    q->step();
}

std::int64_t SqliteStorage::largestWalBytes() const {
    return impl_->largestWal;
}

void SqliteStorage::setPlayerName(std::int32_t playerId, const std::string& name) {
    std::lock_guard lock(impl_->writeMutex);
    Query q(impl_->writer->statement("UPDATE players SET name = ?2 WHERE id = ?1"));
    q->bind(1, playerId);
    q->bind(2, name);
    q->step();
}

bool SqliteStorage::leaderboardExists(std::int32_t leaderboardId) {
    Impl::ReadLease db(impl_->readers);
    Query q((*db).statement("SELECT 1 FROM leaderboards WHERE id = ?1"));
    q->bind(1, leaderboardId);
    return q->step();
}

RankedScore SqliteStorage::submitScore(std::int32_t leaderboardId, std::int32_t playerId,
                                       std::int32_t score) {
    Impl::PendingSubmission mine{leaderboardId, playerId, score, {}, {}, false, {}};
    {
        std::unique_lock lock(impl_->queueMutex);
        impl_->queue.push_back(&mine);
        while (!mine.finished) {
            if (!impl_->committing) {
                impl_->leadCommit(lock);
            } else {
                mine.wake.wait(lock);
            }
        }
    }
    if (mine.failure) {
        std::rethrow_exception(mine.failure);
    }
    return *mine.answer;
}

std::vector<LeaderboardEntry> SqliteStorage::top(std::int32_t leaderboardId, int count) {
    Impl::ReadLease db(impl_->readers);
    Query q((*db).statement(
        "SELECT s.player_id, " GUEST_NAME_SQL ", s.score FROM scores s JOIN players p ON p.id = s.player_id"
        " WHERE s.leaderboard_id = ?1 ORDER BY s.score DESC, s.reached, s.player_id LIMIT ?2"));
    q->bind(1, leaderboardId);
    q->bind(2, count);
    std::vector<LeaderboardEntry> entries;
    while (q->step()) {
        entries.push_back({static_cast<std::int64_t>(entries.size()) + 1, checkedPlayerId(q->integer(0)),
                           q->text(1), static_cast<std::int32_t>(q->integer(2))});
    }
    return entries;
}

RankedScore SqliteStorage::rankOf(std::int32_t leaderboardId, std::int32_t playerId) {
    Impl::ReadLease db(impl_->readers);
    // Without one snapshot, a commit between the queries of rankWithin could count a player twice
    // or not at all.
    Transaction snapshot(*db, Transaction::Kind::Read);
    const RankedScore ranked = rankWithin(*db, leaderboardId, playerId);
    snapshot.commit();
    return ranked;
}

bool SqliteStorage::takeFromBucket(const std::string& key, const BucketRule& rule, double now) {
    return impl_->buckets.take(key, rule, now);
}

// Adds the players in one transaction, so one duplicate device digest undoes them all. Their order
// decides ties and is the order of the returned ids. The cache size, 512 MiB as negative values
// count KiB, stays set on the writer.
std::vector<std::int32_t> SqliteStorage::seed(std::int32_t leaderboardId,
                                              const std::vector<SeedPlayer>& players) {
    std::lock_guard lock(impl_->writeMutex);
    Connection& db = *impl_->writer;
    // A million rows touch far more pages than the default cache holds; spilling them costs minutes.
    db.execute("PRAGMA cache_size=-524288");
    Transaction transaction(db);
    std::vector<std::int32_t> ids;
    ids.reserve(players.size());
    for (const SeedPlayer& player : players) {
        std::int32_t id = 0;
        {
            Query q(
                db.statement("INSERT INTO players(device_digest, public_uid) VALUES (?1, ?2) RETURNING id"));
            q->bind(1, player.deviceDigest);
            q->bind(2, player.publicUid);
            q->step();
            id = checkedPlayerId(q->integer(0));
        }
        if (!player.sessionDigest.empty()) {
            Query q(db.statement(
                "INSERT INTO sessions(token_digest, player_id, expires_at) VALUES (?1, ?2, ?3)"));
            q->bind(1, player.sessionDigest);
            q->bind(2, id);
            q->bind(3, player.sessionExpiresAt);
            q->step();
        }
        const std::int64_t reached = nextReached(db);
        Query q(db.statement(
            "INSERT INTO scores(leaderboard_id, player_id, score, reached) VALUES (?1, ?2, ?3, ?4)"));
        q->bind(1, leaderboardId);
        q->bind(2, id);
        q->bind(3, player.score);
        q->bind(4, reached);
        q->step();
        ids.push_back(id);
    }
    {
        // The counters are rebuilt from the whole board, including scores it held before, so the
        // old rows must go first; this takes one grouped query per level instead of upserts for
        // each player.
        Query clear(db.statement("DELETE FROM rank_counts WHERE leaderboard_id = ?1"));
        clear->bind(1, leaderboardId);
        clear->step();
    }
    // The shift must be the one rankBucket uses: at level 1 a score of 100 is counted in bucket
    // 100 >> 4 = 6.
    for (int level = 0; level < kRankLevels; ++level) {
        Query q(db.statement("INSERT INTO rank_counts(leaderboard_id, level, bucket, players)"
                             " SELECT ?1, ?2, score >> ?3, COUNT(*) FROM scores WHERE leaderboard_id = ?1"
                             " GROUP BY score >> ?3"));
        q->bind(1, leaderboardId);
        q->bind(2, level);
        q->bind(3, kRankLevelShifts[static_cast<std::size_t>(level)]);
        q->step();
    }
    transaction.commit();
    return ids;
}

} // namespace orbit::server
