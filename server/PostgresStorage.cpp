#include "server/PostgresStorage.h"

#include "server/ConnectionPool.h"
#include "server/RankBuckets.h"

#include <algorithm>
#include <condition_variable>
#include <libpq-fe.h>
#include <limits>
#include <mutex>
#include <utility>

namespace orbit::server {
namespace {

// Taken inside the schema transaction, so servers starting together do not race creating the tables.
constexpr const char* kSchema = R"sql(
SELECT pg_advisory_xact_lock(9904);
CREATE TABLE IF NOT EXISTS players (
    id SERIAL PRIMARY KEY,
    device_digest TEXT NOT NULL UNIQUE,
    public_uid TEXT NOT NULL UNIQUE,
    name TEXT
);
CREATE TABLE IF NOT EXISTS sessions (
    token_digest TEXT PRIMARY KEY,
    player_id INTEGER NOT NULL REFERENCES players(id),
    expires_at BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions(expires_at);
CREATE TABLE IF NOT EXISTS leaderboards (id INTEGER PRIMARY KEY);
INSERT INTO leaderboards(id) VALUES (9904) ON CONFLICT DO NOTHING;
CREATE TABLE IF NOT EXISTS scores (
    leaderboard_id INTEGER NOT NULL REFERENCES leaderboards(id),
    player_id INTEGER NOT NULL REFERENCES players(id),
    score INTEGER NOT NULL,
    reached BIGINT NOT NULL,
    PRIMARY KEY (leaderboard_id, player_id)
);
CREATE INDEX IF NOT EXISTS scores_by_rank ON scores(leaderboard_id, score DESC, reached, player_id);
CREATE TABLE IF NOT EXISTS rank_counts (
    leaderboard_id INTEGER NOT NULL,
    level SMALLINT NOT NULL,
    bucket BIGINT NOT NULL,
    players BIGINT NOT NULL,
    PRIMARY KEY (leaderboard_id, level, bucket)
);
CREATE SEQUENCE IF NOT EXISTS score_reached;
)sql";

struct Prepared {
    const char* name;
    const char* sql;
};

constexpr Prepared kStatements[] = {
    {"find_player", "SELECT id, public_uid, name FROM players WHERE device_digest = $1"},
    {"insert_player", "INSERT INTO players(device_digest, public_uid) VALUES ($1, $2)"
                      " ON CONFLICT (device_digest) DO NOTHING"},
    {"add_session", "INSERT INTO sessions(token_digest, player_id, expires_at) VALUES ($1, $2, $3)"},
    {"find_session", "SELECT player_id, expires_at FROM sessions WHERE token_digest = $1"},
    {"drop_sessions", "DELETE FROM sessions WHERE expires_at < $1"},
    {"set_name", "UPDATE players SET name = $2 WHERE id = $1"},
    {"board_exists", "SELECT 1 FROM leaderboards WHERE id = $1"},
    {"lock_player", "SELECT 1 FROM players WHERE id = $1 FOR UPDATE"},
    {"held_score", "SELECT score, reached FROM scores WHERE leaderboard_id = $1 AND player_id = $2"},
    {"put_score", "INSERT INTO scores(leaderboard_id, player_id, score, reached)"
                  " VALUES ($1, $2, $3, nextval('score_reached'))"
                  " ON CONFLICT (leaderboard_id, player_id)"
                  " DO UPDATE SET score = EXCLUDED.score, reached = EXCLUDED.reached"},
    {"count_at", "INSERT INTO rank_counts(leaderboard_id, level, bucket, players) VALUES ($1, $2, $3, $4)"
                 " ON CONFLICT (leaderboard_id, level, bucket)"
                 " DO UPDATE SET players = rank_counts.players + EXCLUDED.players"},
    {"ties", "SELECT COUNT(*) FROM scores WHERE leaderboard_id = $1 AND score = $2"
             " AND (reached < $3 OR (reached = $3 AND player_id < $4))"},
    {"above", "SELECT COALESCE(SUM(players), 0) FROM rank_counts"
              " WHERE leaderboard_id = $1 AND level = $2 AND bucket > $3 AND bucket < $4"},
    {"top",
     "SELECT s.player_id, " GUEST_NAME_SQL ", s.score FROM scores s JOIN players p ON p.id = s.player_id"
     " WHERE s.leaderboard_id = $1 ORDER BY s.score DESC, s.reached, s.player_id LIMIT $2"},
};

using ResultHandle = std::unique_ptr<PGresult, decltype(&PQclear)>;

std::string describe(PGconn* connection) {
    std::string message = PQerrorMessage(connection);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    return "postgres: " + message;
}

/// Parameters go to the server apart from the statement text, as text values.
using Params = std::vector<std::string>;

class Connection {
public:
    explicit Connection(const std::string& info) : handle_(PQconnectdb(info.c_str()), &PQfinish) {
        if (!handle_ || PQstatus(handle_.get()) != CONNECTION_OK) {
            throw StorageError(handle_ ? describe(handle_.get()) : "postgres: out of memory");
        }
    }

    void prepareAll() {
        for (const Prepared& statement : kStatements) {
            ResultHandle result(PQprepare(handle_.get(), statement.name, statement.sql, 0, nullptr),
                                &PQclear);
            expect(result, PGRES_COMMAND_OK);
        }
    }

    /// Fixed commands only (schema, transaction control): nothing from outside is part of this text.
    void command(const char* sql) {
        ResultHandle result(PQexec(handle_.get(), sql), &PQclear);
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            throw StorageError(describe(handle_.get()));
        }
    }

    ResultHandle run(const char* name, const Params& params) {
        std::vector<const char*> values;
        values.reserve(params.size());
        for (const std::string& value : params) {
            values.push_back(value.c_str());
        }
        ResultHandle result(PQexecPrepared(handle_.get(), name, static_cast<int>(values.size()),
                                           values.data(), nullptr, nullptr, 0),
                            &PQclear);
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            throw StorageError(describe(handle_.get()));
        }
        return result;
    }

    /// After a lost connection the next caller gets a fresh one with its statements prepared again.
    void recoverIfBroken() {
        if (PQstatus(handle_.get()) == CONNECTION_OK) {
            if (PQtransactionStatus(handle_.get()) != PQTRANS_IDLE) {
                ResultHandle result(PQexec(handle_.get(), "ROLLBACK"), &PQclear);
            }
            return;
        }
        PQreset(handle_.get());
        if (PQstatus(handle_.get()) == CONNECTION_OK) {
            try {
                prepareAll();
            } catch (const StorageError&) {
                // Still unusable: the next call reports the error and tries again.
            }
        }
    }

private:
    void expect(const ResultHandle& result, ExecStatusType wanted) {
        if (!result || PQresultStatus(result.get()) != wanted) {
            throw StorageError(describe(handle_.get()));
        }
    }
    std::unique_ptr<PGconn, decltype(&PQfinish)> handle_;
};

class Transaction {
public:
    explicit Transaction(Connection& connection) : connection_(connection) { connection_.command("BEGIN"); }
    ~Transaction() {
        if (!done_) {
            try {
                connection_.command("ROLLBACK");
            } catch (const StorageError&) {
                // A broken connection has no transaction left to end; the pool resets it.
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        connection_.command("COMMIT");
        done_ = true;
    }

private:
    Connection& connection_;
    bool done_ = false;
};

std::string text(std::int64_t value) {
    return std::to_string(value);
}

std::int64_t integerAt(const ResultHandle& result, int row, int column) {
    return std::stoll(PQgetvalue(result.get(), row, column));
}

std::optional<std::string> textAt(const ResultHandle& result, int row, int column) {
    if (PQgetisnull(result.get(), row, column)) {
        return std::nullopt;
    }
    return std::string(PQgetvalue(result.get(), row, column),
                       static_cast<std::size_t>(PQgetlength(result.get(), row, column)));
}

std::int32_t playerIdAt(const ResultHandle& result, int row, int column) {
    const std::int64_t id = integerAt(result, row, column);
    if (id <= 0 || id > std::numeric_limits<std::int32_t>::max()) {
        throw StorageError("postgres: player id out of range");
    }
    return static_cast<std::int32_t>(id);
}

std::optional<PlayerRecord> findPlayer(Connection& db, const std::string& deviceDigest) {
    const ResultHandle result = db.run("find_player", {deviceDigest});
    if (PQntuples(result.get()) == 0) {
        return std::nullopt;
    }
    return PlayerRecord{playerIdAt(result, 0, 0), textAt(result, 0, 1).value_or(""), textAt(result, 0, 2)};
}

RankedScore rankWithin(Connection& db, std::int32_t leaderboardId, std::int32_t playerId) {
    const ResultHandle held = db.run("held_score", {text(leaderboardId), text(playerId)});
    if (PQntuples(held.get()) == 0) {
        return {};
    }
    const auto score = static_cast<std::int32_t>(integerAt(held, 0, 0));
    const std::string reached = PQgetvalue(held.get(), 0, 1);
    const ResultHandle ties = db.run("ties", {text(leaderboardId), text(score), reached, text(playerId)});
    std::int64_t above = 0;
    for (const BucketSpan& span : bucketsAbove(score)) {
        const ResultHandle counted =
            db.run("above", {text(leaderboardId), text(span.level), text(span.after), text(span.before)});
        above += integerAt(counted, 0, 0);
    }
    return {score, 1 + above + integerAt(ties, 0, 0)};
}

} // namespace

struct PostgresStorage::Impl {
    // A connection broken mid-call is mended before the next call gets it.
    ConnectionPool<Connection> pool{[](Connection& connection) { connection.recoverIfBroken(); }};
    using Lease = ConnectionPool<Connection>::Lease;
};

PostgresStorage::PostgresStorage(const std::string& connectionInfo, int connections)
    : impl_(std::make_unique<Impl>()) {
    auto first = std::make_unique<Connection>(connectionInfo);
    {
        Transaction schema(*first);
        first->command(kSchema);
        schema.commit();
    }
    first->prepareAll();
    impl_->pool.add(std::move(first));
    for (int i = 1; i < std::max(1, connections); ++i) {
        auto connection = std::make_unique<Connection>(connectionInfo);
        connection->prepareAll();
        impl_->pool.add(std::move(connection));
    }
}

PostgresStorage::~PostgresStorage() = default;

void PostgresStorage::ping() {
    Impl::Lease db(impl_->pool);
    (*db).command("SELECT 1");
}

PlayerRecord PostgresStorage::playerForDevice(const std::string& deviceDigest,
                                              const std::string& newPublicUid) {
    Impl::Lease db(impl_->pool);
    if (auto player = findPlayer(*db, deviceDigest)) {
        return *player;
    }
    // Another server may register the same device at the same moment: whichever insert lands first wins
    // and both answer that player.
    (*db).run("insert_player", {deviceDigest, newPublicUid});
    if (auto player = findPlayer(*db, deviceDigest)) {
        return *player;
    }
    throw StorageError("postgres: the new player is missing");
}

void PostgresStorage::addSession(const std::string& tokenDigest, const SessionRecord& session) {
    Impl::Lease db(impl_->pool);
    (*db).run("add_session", {tokenDigest, text(session.playerId), text(session.expiresAt)});
}

std::optional<SessionRecord> PostgresStorage::findSession(const std::string& tokenDigest) {
    Impl::Lease db(impl_->pool);
    const ResultHandle result = (*db).run("find_session", {tokenDigest});
    if (PQntuples(result.get()) == 0) {
        return std::nullopt;
    }
    return SessionRecord{playerIdAt(result, 0, 0), integerAt(result, 0, 1)};
}

void PostgresStorage::dropSessionsExpiredBefore(std::int64_t unixSeconds) {
    Impl::Lease db(impl_->pool);
    (*db).run("drop_sessions", {text(unixSeconds)});
}

void PostgresStorage::setPlayerName(std::int32_t playerId, const std::string& name) {
    Impl::Lease db(impl_->pool);
    (*db).run("set_name", {text(playerId), name});
}

bool PostgresStorage::leaderboardExists(std::int32_t leaderboardId) {
    Impl::Lease db(impl_->pool);
    return PQntuples((*db).run("board_exists", {text(leaderboardId)}).get()) > 0;
}

RankedScore PostgresStorage::submitScore(std::int32_t leaderboardId, std::int32_t playerId,
                                         std::int32_t score) {
    Impl::Lease lease(impl_->pool);
    Connection& db = *lease;
    Transaction transaction(db);
    db.run("lock_player", {text(playerId)});
    std::optional<std::int32_t> held;
    {
        const ResultHandle result = db.run("held_score", {text(leaderboardId), text(playerId)});
        if (PQntuples(result.get()) > 0) {
            held = static_cast<std::int32_t>(integerAt(result, 0, 0));
        }
    }
    if (!held || score > *held) {
        db.run("put_score", {text(leaderboardId), text(playerId), text(score)});
        for (const BucketChange& change : bucketChanges(held, score)) {
            db.run("count_at",
                   {text(leaderboardId), text(change.level), text(change.bucket), text(change.players)});
        }
    }
    const RankedScore ranked = rankWithin(db, leaderboardId, playerId);
    transaction.commit();
    return ranked;
}

std::vector<LeaderboardEntry> PostgresStorage::top(std::int32_t leaderboardId, int count) {
    Impl::Lease db(impl_->pool);
    const ResultHandle result = (*db).run("top", {text(leaderboardId), text(count)});
    std::vector<LeaderboardEntry> entries;
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        entries.push_back({row + 1, playerIdAt(result, row, 0), textAt(result, row, 1),
                           static_cast<std::int32_t>(integerAt(result, row, 2))});
    }
    return entries;
}

RankedScore PostgresStorage::rankOf(std::int32_t leaderboardId, std::int32_t playerId) {
    Impl::Lease lease(impl_->pool);
    Transaction snapshot(*lease);
    (*lease).command("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
    const RankedScore ranked = rankWithin(*lease, leaderboardId, playerId);
    snapshot.commit();
    return ranked;
}

} // namespace orbit::server
