/*
 * Answers storage calls with prepared statements over a pool of libpq connections, and keeps score
 * counters in step with the scores so that a rank is a sum of a few counters. A call leases a
 * connection, sends a statement by name with text parameters and waits for the answer under a
 * deadline; work that needs several statements to agree runs inside a Transaction, which rolls
 * back unless committed. Failures surface as StorageUnavailable when the database cannot answer
 * now, and as StorageError otherwise. The tables must exist before the statements are prepared,
 * and the statements must be prepared before a call names them. The one thing remembered outside
 * the database is the set of leaderboards already found, under its own mutex.
 */
#include "server/PostgresStorage.h"

#include "server/ConnectionPool.h"
#include "server/RankBuckets.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <libpq-fe.h>
#include <limits>
#include <mutex>
#include <poll.h>
#include <string_view>
#include <unordered_set>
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
CREATE TABLE IF NOT EXISTS limit_buckets (
    key TEXT PRIMARY KEY,
    tokens DOUBLE PRECISION NOT NULL,
    updated DOUBLE PRECISION NOT NULL
);
CREATE INDEX IF NOT EXISTS limit_buckets_by_age ON limit_buckets(updated);
ALTER TABLE players ADD COLUMN IF NOT EXISTS created BIGINT NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS sessions_by_player ON sessions(player_id, expires_at);
CREATE INDEX IF NOT EXISTS scores_by_player ON scores(player_id);
CREATE TABLE IF NOT EXISTS health (id INTEGER PRIMARY KEY, checks BIGINT NOT NULL);
INSERT INTO health(id, checks) VALUES (1, 0) ON CONFLICT DO NOTHING;
)sql";

struct Prepared {
    const char* name;
    const char* sql;
};

// Prepared on each connection under these names, which run() then sends instead of the SQL.
// Parameter types are left to the server to infer, hence the float8 casts where arithmetic would
// leave them unclear. A name missing from this list fails only when it is run.
constexpr Prepared kStatements[] = {
    {"find_player", "SELECT id, public_uid, name FROM players WHERE device_digest = $1"},
    {"insert_player", "INSERT INTO players(device_digest, public_uid, created)"
                      " VALUES ($1, $2, extract(epoch FROM now())::bigint)"
                      " ON CONFLICT (device_digest) DO NOTHING"},
    {"add_session", "INSERT INTO sessions(token_digest, player_id, expires_at) VALUES ($1, $2, $3)"},
    {"find_session", "SELECT player_id, expires_at FROM sessions WHERE token_digest = $1"},
    {"drop_sessions", "DELETE FROM sessions WHERE expires_at < $1"},
    // Players who never named themselves nor scored, made before $1 and with no session expiring after it.
    {"idle_guest_sessions",
     "DELETE FROM sessions WHERE player_id IN (SELECT id FROM players p WHERE name IS NULL AND created < $1"
     " AND NOT EXISTS (SELECT 1 FROM scores s WHERE s.player_id = p.id)"
     " AND NOT EXISTS (SELECT 1 FROM sessions t WHERE t.player_id = p.id AND t.expires_at >= $1) LIMIT "
     "1000)"},
    {"idle_guests",
     "DELETE FROM players WHERE id IN (SELECT id FROM players p WHERE name IS NULL AND created < $1"
     " AND NOT EXISTS (SELECT 1 FROM scores s WHERE s.player_id = p.id)"
     " AND NOT EXISTS (SELECT 1 FROM sessions t WHERE t.player_id = p.id AND t.expires_at >= $1) LIMIT "
     "1000)"},
    {"forget_buckets", "DELETE FROM limit_buckets WHERE updated < $1"},
    {"health", "UPDATE health SET checks = checks + 1 WHERE id = 1"},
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
    // One statement takes a use or refuses, under the row's lock, so processes never both take the last.
    // A refusal leaves the row as it was: its refill still counts from the last use taken.
    {"take_token", "INSERT INTO limit_buckets(key, tokens, updated) VALUES ($1, $3::float8 - 1, $4)"
                   " ON CONFLICT (key) DO UPDATE SET"
                   " tokens = LEAST($3::float8, limit_buckets.tokens"
                   "   + GREATEST(0, $4::float8 - limit_buckets.updated) * $2::float8) - 1,"
                   " updated = GREATEST(limit_buckets.updated, $4::float8)"
                   " WHERE LEAST($3::float8, limit_buckets.tokens"
                   "   + GREATEST(0, $4::float8 - limit_buckets.updated) * $2::float8) >= 1"
                   " RETURNING tokens"},
    {"top",
     "SELECT s.player_id, " GUEST_NAME_SQL ", s.score FROM scores s JOIN players p ON p.id = s.player_id"
     " WHERE s.leaderboard_id = $1 ORDER BY s.score DESC, s.reached, s.player_id LIMIT $2"},
};

using ResultHandle = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Copies libpq's message out of the connection, so the text stays valid after the handle is reset.
// A null connection is allowed: that is the state awaitResults leaves behind when it gives one up.
std::string describe(PGconn* connection) {
    std::string message = connection ? PQerrorMessage(connection) : "the connection was given up";
    // One log line per request: libpq's messages may run over several lines.
    for (char& c : message) {
        if (c == '\n' || c == '\r' || c == '\t') {
            c = ' ';
        }
    }
    // libpq ends its messages with a newline, which the loop above has just turned into a space.
    while (!message.empty() && message.back() == ' ') {
        message.pop_back();
    }
    return "postgres: " + message;
}

/// Errors that say the database did not answer in time or cannot take the work now, rather than that
/// the request was wrong: statement and lock timeouts, lost connections, a server shutting down or out
/// of disk or memory.
bool meansUnavailable(std::string_view state) {
    // The first five codes must match exactly, while for 08 and 53 the whole class counts. An
    // empty state matches nothing, so awaitResults then decides by the connection's status alone.
    return state == "57014" || state == "55P03" || state == "57P01" || state == "57P02" || state == "57P03" ||
           state.starts_with("08") || state.starts_with("53");
}

/// Parameters go to the server apart from the statement text, as text values.
using Params = std::vector<std::string>;

// Cuts off fractions of a millisecond: 2.5 seconds gives "2500". PostgreSQL reads a
// statement_timeout of 0 as no limit.
std::string milliseconds(double seconds) {
    return std::to_string(static_cast<long long>(seconds * 1000));
}

// Owns one libpq connection and turns its asynchronous interface into calls that block for a
// bounded time. It has no lock of its own, so one thread at a time may use it; the pool's leases
// provide that.
class Connection {
public:
    // Throws if the first connection fails, unlike recoverIfBroken, which leaves a failed
    // reconnection for the next call to report. Statements are not prepared here, because on a new
    // database the tables they refer to do not exist yet.
    Connection(const std::string& info, const StorageSettings& settings) : info_(info), settings_(settings) {
        connect();
        if (!handle_ || PQstatus(handle_.get()) != CONNECTION_OK) {
            throw StorageUnavailable(describe(handle_.get()));
        }
        limitStatements();
    }

    // Prepared statements belong to one database session, so this must run again after every
    // reconnection. Each is sent and awaited in turn, since libpq takes no new command until the
    // last one's results have been read.
    void prepareAll() {
        for (const Prepared& statement : kStatements) {
            requireHandle();
            if (PQsendPrepare(handle_.get(), statement.name, statement.sql, 0, nullptr) != 1) {
                failSending();
            }
            awaitResults();
        }
    }

    /// Fixed commands only (schema, transaction control): nothing from outside is part of this text.
    void command(const char* sql) {
        // The simple query protocol accepts several statements in one string, which kSchema relies
        // on; the prepared path takes just one.
        requireHandle();
        if (PQsendQuery(handle_.get(), sql) != 1) {
            failSending();
        }
        awaitResults();
    }

    // Runs one prepared statement and hands back its result, which the caller then owns. No
    // parameter can be SQL NULL here: an empty string is sent as an empty string.
    ResultHandle run(const char* name, const Params& params) {
        std::vector<const char*> values;
        values.reserve(params.size());
        for (const std::string& value : params) {
            // These pointers borrow from params, which must stay unchanged until the send below
            // has copied them into libpq's buffer.
            values.push_back(value.c_str());
        }
        requireHandle();
        // The null lengths and formats mark all parameters as text, and the final 0 asks for text
        // results, which integerAt and textAt expect.
        if (PQsendQueryPrepared(handle_.get(), name, static_cast<int>(values.size()), values.data(), nullptr,
                                nullptr, 0) != 1) {
            failSending();
        }
        return awaitResults();
    }

    /// After a lost or abandoned connection the next caller gets a fresh one with its statements prepared
    /// again; a transaction left open by a failed call is rolled back.
    void recoverIfBroken() {
        if (handle_ && PQstatus(handle_.get()) == CONNECTION_OK) {
            // Anything but idle means an earlier call stopped between BEGIN and its end. Without
            // the rollback the next caller's statements would join that transaction, or be refused
            // if it had already failed.
            if (PQtransactionStatus(handle_.get()) != PQTRANS_IDLE) {
                try {
                    command("ROLLBACK");
                } catch (const StorageError&) {
                    // Given up or broken now: mended below on the next return.
                }
            }
            // Checked again because the rollback itself can lose the connection or make
            // awaitResults drop the handle.
            if (handle_ && PQstatus(handle_.get()) == CONNECTION_OK) {
                return;
            }
        }
        connect();
        if (handle_ && PQstatus(handle_.get()) == CONNECTION_OK) {
            try {
                // Session settings and prepared statements were lost with the old connection, so
                // both are set up anew, the time limit first so that it also covers the preparing.
                limitStatements();
                prepareAll();
            } catch (const StorageError&) {
                // Still unusable: the next call reports the error and tries again.
            }
        }
    }

    /// The server process serving this connection, for tests that freeze it.
    int backendProcess() const { return handle_ ? PQbackendPID(handle_.get()) : 0; }

private:
    // Never throws on a failed connection: callers look at the handle's status afterwards. libpq
    // takes a connect_timeout of 0 as waiting without end, so anything that casts to less than 1
    // is raised to 1.
    void connect() {
        // connect_timeout from the options wins over one in the connection string.
        const std::string timeout = std::to_string(std::max(1, static_cast<int>(settings_.connectSeconds)));
        const char* keywords[] = {"dbname", "connect_timeout", nullptr};
        const char* values[] = {info_.c_str(), timeout.c_str(), nullptr};
        // The last argument makes libpq expand dbname as a full connection string. The new
        // connection is attempted before reset closes the old one.
        handle_.reset(PQconnectdbParams(keywords, values, 1));
    }

    void limitStatements() {
        const std::string limit = "SET statement_timeout = " + milliseconds(settings_.statementSeconds);
        command(limit.c_str());
    }

    // Comes before each send, so a null handle never reaches libpq's send functions and a lost
    // connection is reported as unavailable.
    void requireHandle() const {
        if (!handle_ || PQstatus(handle_.get()) != CONNECTION_OK) {
            throw StorageUnavailable(describe(handle_.get()));
        }
    }

    // A send can fail on a healthy connection too, for example while earlier results are unread;
    // that is a StorageError, and only a lost connection counts as unavailable.
    [[noreturn]] void failSending() {
        const std::string message = describe(handle_.get());
        if (PQstatus(handle_.get()) != CONNECTION_OK) {
            throw StorageUnavailable(message);
        }
        throw StorageError(message);
    }

    /// Waits for every result of what was sent, at most the statement timeout and a second (the server
    /// cancels a slow statement itself; a server that is frozen or cut off does not answer at all, and
    /// then the connection is given up, so no worker waits on it longer). Answers the last result.
    ResultHandle awaitResults() {
        // This raw pointer dangles once handle_ is reset, so each branch that resets it throws
        // straight away.
        PGconn* connection = handle_.get();
        // One deadline covers all results of the send together. With a statement limit of 5
        // seconds it lies 6 seconds ahead, which leaves the server time to cancel the statement
        // and say so first.
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration<double>(settings_.statementSeconds + 1.0);
        ResultHandle last(nullptr, &PQclear);
        std::string failure;
        std::string failureState;
        while (true) {
            int flushed = 0;
            // PQflush answers 1 while part of the request is still unsent, and PQisBusy is true
            // while PQgetResult would block. Leaving this loop therefore means the PQgetResult
            // below returns at once.
            while ((flushed = PQflush(connection)) == 1 || PQisBusy(connection)) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                if (flushed < 0 || left.count() <= 0) {
                    const bool late = left.count() <= 0;
                    handle_.reset();
                    throw StorageUnavailable(late ? "postgres: no answer within " +
                                                        milliseconds(settings_.statementSeconds + 1.0) + " ms"
                                                  : "postgres: the connection failed while sending");
                }
                // Input is watched even while output is pending, because a server blocked on
                // sending to us may not read the rest of our request. Writability is watched only
                // when something is unsent, or poll would return immediately and the loop would
                // spin.
                pollfd wait{PQsocket(connection), static_cast<short>(POLLIN | (flushed == 1 ? POLLOUT : 0)),
                            0};
                // The return value is not needed: after a timeout or a signal, PQconsumeInput
                // finds nothing new and the next round checks the deadline again.
                poll(&wait, 1, static_cast<int>(left.count()));
                if (PQconsumeInput(connection) != 1) {
                    // The message is taken before the reset, which frees the connection it is read
                    // from.
                    const std::string message = describe(connection);
                    handle_.reset();
                    throw StorageUnavailable(message);
                }
            }
            // Read until null even after a failure, because libpq refuses the next command while
            // results remain.
            PGresult* result = PQgetResult(connection);
            if (result == nullptr) {
                break;
            }
            last.reset(result);
            const ExecStatusType status = PQresultStatus(result);
            // Only the first failure is kept: it is the cause, and later ones would overwrite its
            // message and state.
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && failure.empty()) {
                failure = describe(connection);
                // Errors raised by libpq itself rather than by the server carry no SQLSTATE, so
                // this may be null.
                const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
                failureState = state ? state : "";
            }
        }
        if (!failure.empty()) {
            if (meansUnavailable(failureState) || PQstatus(connection) != CONNECTION_OK) {
                throw StorageUnavailable(failure);
            }
            throw StorageError(failure);
        }
        // Guarantees callers a non-null result, so they can read rows and counts without checking.
        if (!last) {
            throw StorageError(describe(connection));
        }
        return last;
    }

    // Kept for the connection's lifetime so that recoverIfBroken can connect again in the same
    // way.
    std::string info_;
    StorageSettings settings_;
    // Null after awaitResults has given the connection up, until recoverIfBroken connects again.
    std::unique_ptr<PGconn, decltype(&PQfinish)> handle_{nullptr, &PQfinish};
};

// Rolls back on leaving the scope unless commit() succeeded, so an exception between two
// statements leaves neither applied. Declare it after the lease: it is then destroyed first, while
// the connection is still held.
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
        // Set only once COMMIT has succeeded, so a commit that throws is still followed by a
        // rollback attempt.
        done_ = true;
    }

private:
    Connection& connection_;
    bool done_ = false;
};

std::string text(std::int64_t value) {
    return std::to_string(value);
}

// Only for columns that cannot be NULL: libpq gives NULL as an empty string, on which stoll
// throws. Sums and counts arrive as decimal text as well, so they parse the same way.
std::int64_t integerAt(const ResultHandle& result, int row, int column) {
    return std::stoll(PQgetvalue(result.get(), row, column));
}

// Asks about NULL first, because PQgetvalue alone cannot tell a player without a name from one
// with an empty name.
std::optional<std::string> textAt(const ResultHandle& result, int row, int column) {
    if (PQgetisnull(result.get(), row, column)) {
        return std::nullopt;
    }
    return std::string(PQgetvalue(result.get(), row, column),
                       static_cast<std::size_t>(PQgetlength(result.get(), row, column)));
}

// Accepts 1 to 2147483647, so the narrowing cast cannot change the value.
std::int32_t playerIdAt(const ResultHandle& result, int row, int column) {
    const std::int64_t id = integerAt(result, row, column);
    if (id <= 0 || id > std::numeric_limits<std::int32_t>::max()) {
        throw StorageError("postgres: player id out of range");
    }
    return static_cast<std::int32_t>(id);
}

// The digest column is unique, so there is at most one row. The name stays empty for a player who
// has not set one.
std::optional<PlayerRecord> findPlayer(Connection& db, const std::string& deviceDigest) {
    const ResultHandle result = db.run("find_player", {deviceDigest});
    if (PQntuples(result.get()) == 0) {
        return std::nullopt;
    }
    return PlayerRecord{playerIdAt(result, 0, 0), textAt(result, 0, 1).value_or(""), textAt(result, 0, 2)};
}

// Works out a rank as 1, plus the players with a higher score, plus those who reached the same
// score earlier. It runs several statements, so callers wrap it in a transaction. A player without
// a score on this board gets a default RankedScore.
RankedScore rankWithin(Connection& db, std::int32_t leaderboardId, std::int32_t playerId) {
    const ResultHandle held = db.run("held_score", {text(leaderboardId), text(playerId)});
    if (PQntuples(held.get()) == 0) {
        return {};
    }
    const auto score = static_cast<std::int32_t>(integerAt(held, 0, 0));
    // Passed back to the server as the text it came in, since nothing here needs it as a number.
    const std::string reached = PQgetvalue(held.get(), 0, 1);
    const ResultHandle ties = db.run("ties", {text(leaderboardId), text(score), reached, text(playerId)});
    std::int64_t above = 0;
    // For a score of 100 the first spans are level 0 buckets 101 to 111, level 1 buckets 7 to 15
    // (scores 112 to 255) and level 2 buckets 1 to 15 (scores 256 to 4095). They meet without
    // overlapping, so no player is counted twice.
    for (const BucketSpan& span : bucketsAbove(score)) {
        const ResultHandle counted =
            db.run("above", {text(leaderboardId), text(span.level), text(span.after), text(span.before)});
        above += integerAt(counted, 0, 0);
    }
    // The ties query compares strictly, so the player's own row is not in it. With 3 players above
    // and 2 earlier ties the rank is 6.
    return {score, 1 + above + integerAt(ties, 0, 0)};
}

} // namespace

struct PostgresStorage::Impl {
    // A connection broken mid-call is mended before the next call gets it.
    ConnectionPool<Connection> pool{[](Connection& connection) { connection.recoverIfBroken(); }};
    using Lease = ConnectionPool<Connection>::Lease;

    // Leaderboards are never removed: one found once is there for good, and every top list and
    // submission after it saves a round trip to the database asking again.
    std::mutex knownMutex;
    std::unordered_set<std::int32_t> knownLeaderboards;
};

PostgresStorage::PostgresStorage(const std::string& connectionInfo, int connections,
                                 const StorageSettings& settings)
    : impl_(std::make_unique<Impl>()) {
    // The first connection creates the tables before anything is prepared, as preparing a
    // statement on a missing table fails. It joins the pool only when fully ready.
    auto first = std::make_unique<Connection>(connectionInfo, settings);
    {
        // The inner scope ends the transaction before preparing starts; the commit also releases
        // the advisory lock that other starting servers wait on.
        Transaction schema(*first);
        first->command(kSchema);
        schema.commit();
    }
    first->prepareAll();
    impl_->pool.add(std::move(first));
    // Starts at 1 because the first connection is already in the pool, so a count of zero or less
    // still gives one.
    for (int i = 1; i < std::max(1, connections); ++i) {
        auto connection = std::make_unique<Connection>(connectionInfo, settings);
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
    // Looks first, so a returning device costs one read and no write. newPublicUid is used only if
    // this call's insert creates the player.
    if (auto player = findPlayer(*db, deviceDigest)) {
        return *player;
    }
    // Another server may register the same device at the same moment: whichever insert lands first wins
    // and both answer that player.
    (*db).run("insert_player", {deviceDigest, newPublicUid});
    // The insert reports no error when the device already exists, so reading again is what finds
    // the winner's row, with the winner's public uid.
    if (auto player = findPlayer(*db, deviceDigest)) {
        return *player;
    }
    throw StorageError("postgres: the new player is missing");
}

// A token digest already stored, or a player id that does not exist, breaks a table constraint and
// comes out as StorageError.
void PostgresStorage::addSession(const std::string& tokenDigest, const SessionRecord& session) {
    Impl::Lease db(impl_->pool);
    (*db).run("add_session", {tokenDigest, text(session.playerId), text(session.expiresAt)});
}

// Does not compare the expiry with the clock: an expired session not yet dropped is still
// returned, with its expiry for the caller to judge.
std::optional<SessionRecord> PostgresStorage::findSession(const std::string& tokenDigest) {
    Impl::Lease db(impl_->pool);
    const ResultHandle result = (*db).run("find_session", {tokenDigest});
    if (PQntuples(result.get()) == 0) {
        return std::nullopt;
    }
    return SessionRecord{playerIdAt(result, 0, 0), integerAt(result, 0, 1)};
}

std::int64_t PostgresStorage::dropSessionsExpiredBefore(std::int64_t unixSeconds) {
    Impl::Lease db(impl_->pool);
    // Returns the number of rows deleted, which libpq gives as text. A session expiring exactly at
    // unixSeconds is kept. The temporary result lives until the end of the statement, so its text
    // is still valid when parsed.
    return std::stoll(PQcmdTuples((*db).run("drop_sessions", {text(unixSeconds)}).get()));
}

std::int64_t PostgresStorage::removeIdleGuests(std::int64_t unixSeconds) {
    Impl::Lease lease(impl_->pool);
    Connection& db = *lease;
    Transaction transaction(db);
    // Sessions go first, because they refer to players and the database refuses to delete a player
    // who still has one.
    db.run("idle_guest_sessions", {text(unixSeconds)});
    // Counts the players removed, not their sessions. The statement takes at most 1000, so a
    // larger backlog needs further calls.
    const std::int64_t removed = std::stoll(PQcmdTuples(db.run("idle_guests", {text(unixSeconds)}).get()));
    transaction.commit();
    return removed;
}

void PostgresStorage::forgetBucketsUnusedSince(double unixSeconds) {
    Impl::Lease db(impl_->pool);
    (*db).run("forget_buckets", {std::to_string(unixSeconds)});
}

// Makes a real update, so it fails on a database that answers reads but refuses writes, which ping
// would not notice.
void PostgresStorage::checkWritable() {
    Impl::Lease db(impl_->pool);
    (*db).run("health", {});
}

int PostgresStorage::backendProcessForTests() {
    Impl::Lease db(impl_->pool);
    return (*db).backendProcess();
}

// An unknown player id matches no row and passes without an error.
void PostgresStorage::setPlayerName(std::int32_t playerId, const std::string& name) {
    Impl::Lease db(impl_->pool);
    (*db).run("set_name", {text(playerId), name});
}

bool PostgresStorage::leaderboardExists(std::int32_t leaderboardId) {
    {
        // The mutex is held only around the set and never during the query, so a slow database
        // does not hold up lookups of known boards. Two threads may both ask about the same new
        // board, and the second insert then changes nothing.
        std::lock_guard lock(impl_->knownMutex);
        if (impl_->knownLeaderboards.contains(leaderboardId)) {
            return true;
        }
    }
    bool exists = false;
    {
        Impl::Lease db(impl_->pool);
        exists = PQntuples((*db).run("board_exists", {text(leaderboardId)}).get()) > 0;
    }
    // Only a found board is remembered. A missing one is asked about each time, so a board added
    // later is seen without a restart.
    if (exists) {
        std::lock_guard lock(impl_->knownMutex);
        impl_->knownLeaderboards.insert(leaderboardId);
    }
    return exists;
}

// Keeps the player's best score and returns the resulting rank. The score row and its counters
// change in one transaction, so a failure between them cannot leave the counters out of step with
// the scores.
RankedScore PostgresStorage::submitScore(std::int32_t leaderboardId, std::int32_t playerId,
                                         std::int32_t score) {
    Impl::Lease lease(impl_->pool);
    Connection& db = *lease;
    Transaction transaction(db);
    // Must come before held_score. Otherwise two submissions could read the same old best, and
    // both would take the player out of its counters.
    db.run("lock_player", {text(playerId)});
    std::optional<std::int32_t> held;
    {
        const ResultHandle result = db.run("held_score", {text(leaderboardId), text(playerId)});
        if (PQntuples(result.get()) > 0) {
            held = static_cast<std::int32_t>(integerAt(result, 0, 0));
        }
    }
    // An equal score changes nothing, so the player keeps the earlier place among ties.
    if (!held || score > *held) {
        db.run("put_score", {text(leaderboardId), text(playerId), text(score)});
        // Going from 100 to 105 changes two counters, level 0 bucket 100 by -1 and bucket 105 by
        // +1; from level 1 up both scores share a bucket. A first score adds 1 at all eight
        // levels.
        for (const BucketChange& change : bucketChanges(held, score)) {
            db.run("count_at",
                   {text(leaderboardId), text(change.level), text(change.bucket), text(change.players)});
        }
    }
    // Read inside the transaction, so it sees the score just written. After a lower score it gives
    // the rank of the best one still held.
    const RankedScore ranked = rankWithin(db, leaderboardId, playerId);
    transaction.commit();
    return ranked;
}

std::vector<LeaderboardEntry> PostgresStorage::top(std::int32_t leaderboardId, int count) {
    Impl::Lease db(impl_->pool);
    const ResultHandle result = (*db).run("top", {text(leaderboardId), text(count)});
    std::vector<LeaderboardEntry> entries;
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        // The position is simply the row's place in the list. The query orders by score, then
        // reached, then player id, as rankWithin breaks ties, so the two agree.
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

// Takes one use and answers whether there was one to take. With burst 5 and 0.5 per second, a
// bucket left at 0 at time 100 holds 1.5 at time 103, so a use is taken and 0.5 stays; at time 101
// it holds 0.5 and the use is refused.
bool PostgresStorage::takeFromBucket(const std::string& key, const BucketRule& rule, double now) {
    Impl::Lease db(impl_->pool);
    const auto number = [](double value) {
        char digits[64];
        // Seventeen significant digits bring a double back unchanged. std::to_string would keep
        // six decimals and turn a rate of 1/60 into 0.016667.
        std::snprintf(digits, sizeof digits, "%.17g", value);
        return std::string(digits);
    };
    const ResultHandle result =
        (*db).run("take_token", {key, number(rule.perSecond), number(rule.burst), number(now)});
    // The statement returns a row only when it inserted or updated the bucket, so no row means
    // refused.
    return PQntuples(result.get()) > 0;
}

} // namespace orbit::server
