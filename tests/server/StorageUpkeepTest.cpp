// What keeps the storages bounded and answering: abuse-limit buckets shared by every caller, idle guests
// and expired sessions removed, a write-ahead log that stays small under a flood, and calls that give up
// with StorageUnavailable when the database holds a lock too long or stops answering.

#include "StorageKinds.h"
#include "server/PostgresStorage.h"
#include "server/SqliteStorage.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <thread>

namespace orbit::test {
namespace {

using server::BucketRule;
using server::StorageUnavailable;

// Wall-clock seconds since the epoch, for times handed to the storage. Durations go through
// secondsSince, whose steady clock does not jump when the system time is set.
double realNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class UpkeepTest : public BothStoragesTest {};

TEST_P(UpkeepTest, ABucketGivesItsBurstThenRefillsAtItsRate) {
    // Two uses come back each second and at most three are held. The time is an argument, so the
    // test moves it by hand and never sleeps; steps of 0.25 and 0.5 are exact in a double, so the
    // boundary checks do not depend on rounding.
    const BucketRule rule{2.0, 3.0};
    const double start = 1'900'000'000;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(storage().takeFromBucket("submit:7", rule, start)) << i;
    }
    EXPECT_FALSE(storage().takeFromBucket("submit:7", rule, start));
    EXPECT_TRUE(storage().takeFromBucket("submit:8", rule, start)) << "another key has its own bucket";
    // Refused takes do not use the bucket up further: half a second later one use has come back.
    EXPECT_FALSE(storage().takeFromBucket("submit:7", rule, start + 0.25));
    EXPECT_TRUE(storage().takeFromBucket("submit:7", rule, start + 0.5));
    EXPECT_FALSE(storage().takeFromBucket("submit:7", rule, start + 0.5));
    // Never more than the burst, however long it waited.
    int taken = 0;
    // By rate alone 999.5 s would bring back 1999 uses; the cap leaves 3. The time stays the same
    // in every turn, so nothing refills while the loop drains the bucket and it ends at the first
    // refusal.
    while (storage().takeFromBucket("submit:7", rule, start + 1000)) {
        ++taken;
    }
    EXPECT_EQ(taken, 3);
}

TEST_P(UpkeepTest, CallersAtOnceShareOneBurst) {
    // With the time held still nothing refills, so of the 6 * 20 = 120 calls exactly 40 may pass.
    // More would mean that two callers took the same use, fewer that one was lost.
    const BucketRule rule{1e-9, 40.0};
    std::atomic<int> granted{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 6; ++t) {
        callers.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                granted += storage().takeFromBucket("session-address:10.0.0.1", rule, 1'900'000'000) ? 1 : 0;
            }
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    EXPECT_EQ(granted, 40);
}

TEST_P(UpkeepTest, OnlyGuestsWhoNeverNamedThemselvesNorScoredAreRemoved) {
    const auto now = static_cast<std::int64_t>(realNow());
    // Lies ahead of the present so that the players made below count as old enough to remove. Each
    // of the first three then has one reason to stay: a name, a score, or a session that outlasts
    // the cutoff.
    const std::int64_t cutoff = now + 1000;
    const auto make = [&](const std::string& device) {
        return storage().playerForDevice("digest-" + device, "uid-" + device).playerId;
    };
    const std::int32_t named = make("named");
    const std::int32_t scored = make("scored");
    const std::int32_t recent = make("recent");
    const std::int32_t idle = make("idle");
    const std::int32_t never = make("never-had-a-session");
    storage().setPlayerName(named, "Ann");
    storage().submitScore(server::kMainLeaderboardId, scored, 5);
    storage().addSession("token-named", {named, cutoff - 10});
    storage().addSession("token-recent", {recent, cutoff + 10});
    storage().addSession("token-idle", {idle, cutoff - 10});

    // The two are "idle", whose session ends before the cutoff, and "never-had-a-session". The
    // count must be taken before the make() calls below, which create both devices anew.
    EXPECT_EQ(storage().removeIdleGuests(cutoff), 2);
    EXPECT_FALSE(storage().findSession("token-idle"));
    EXPECT_TRUE(storage().findSession("token-recent"));
    // This session ends before the cutoff too, but its player stays. Removing guests takes away
    // only the sessions of those removed; the rest wait for dropSessionsExpiredBefore.
    EXPECT_TRUE(storage().findSession("token-named"));
    EXPECT_EQ(make("named"), named);
    EXPECT_EQ(make("scored"), scored);
    EXPECT_EQ(make("recent"), recent);
    EXPECT_NE(make("idle"), idle) << "a returning device is a new player";
    EXPECT_NE(make("never-had-a-session"), never);
    EXPECT_EQ(storage().rankOf(server::kMainLeaderboardId, scored).score, 5);
    // Players made after the cutoff stay whatever they hold.
    EXPECT_EQ(storage().removeIdleGuests(now - 1000), 0);

    // Only "token-named" is left to drop: "token-idle" went with its player, and "token-recent"
    // ends ten seconds after the cutoff.
    EXPECT_EQ(storage().dropSessionsExpiredBefore(cutoff), 1);
    EXPECT_FALSE(storage().findSession("token-named"));
}

TEST_P(UpkeepTest, AWritableStoragePassesTheWriteCheck) {
    EXPECT_NO_THROW(storage().checkWritable());
}

INSTANTIATE_TEST_SUITE_P(BothStorages, UpkeepTest,
                         ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres), storageName);

TEST(SqliteUpkeep, IdleGuestsAreFoundAmongManyScoredPlayersWhateverTheirIds) {
    TempDir dir;
    server::SqliteStorage storage(dir.path() / "server.db", 2);
    const auto scoredPlayers = [&](const std::string& prefix) {
        std::vector<server::SeedPlayer> players;
        // The score is the index, so each batch holds one player with 0 points. Having scored 0
        // still protects a player: the removal below counts the three guests alone.
        for (int i = 0; i < 6000; ++i) {
            players.push_back(
                {prefix + "-device-" + std::to_string(i), prefix + "-uid-" + std::to_string(i), i, "", 0});
        }
        storage.seed(server::kMainLeaderboardId, players);
    };
    // Guests before, between and after thousands of players who scored: the look goes through every id.
    const std::int32_t first = storage.playerForDevice("digest-guest-first", "uid-guest-first").playerId;
    scoredPlayers("a");
    const std::int32_t middle = storage.playerForDevice("digest-guest-middle", "uid-guest-middle").playerId;
    scoredPlayers("b");
    const std::int32_t last = storage.playerForDevice("digest-guest-last", "uid-guest-last").playerId;
    // Proves the layout the test relies on: two batches of 6000 and the middle guest lie between
    // the outer two, so the ids are 12002 apart when they are given out in sequence.
    ASSERT_GT(last - first, 12000);

    const std::int64_t later =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() +
        1000;
    EXPECT_EQ(storage.removeIdleGuests(later), 3);
    // A second pass finds nothing, so the first one went through all the ids in a single call and
    // did not stop after a portion.
    EXPECT_EQ(storage.removeIdleGuests(later), 0);
    for (const auto& [device, id] : {std::pair{"digest-guest-first", first},
                                     {"digest-guest-middle", middle},
                                     {"digest-guest-last", last}}) {
        EXPECT_NE(storage.playerForDevice(device, std::string("uid-again-") + device).playerId, id) << device;
    }
    EXPECT_EQ(storage.top(server::kMainLeaderboardId, 1).front().score, 5999);
    // The last seeded player of the second batch was made just before the last guest. Finding it
    // under last - 1 shows that the removal left it and its id alone.
    EXPECT_EQ(storage.playerForDevice("b-device-5999", "unused").playerId, last - 1);
}

TEST(SqliteUpkeep, TheWriteAheadLogStaysSmallUnderAFloodWithReadersAlwaysThere) {
    TempDir dir;
    const auto file = dir.path() / "server.db";
    // Declared outside the block because the size has to be taken while the storage is open, and
    // the check comes after it has closed: SQLite normally deletes the log when the last
    // connection closes.
    std::int64_t largest = 0;
    {
        server::SqliteStorage storage(file, 3);
        const std::int32_t player = storage.playerForDevice("digest-flood", "uid-flood").playerId;
        std::atomic<bool> flooding{true};
        std::vector<std::thread> readers;
        for (int r = 0; r < 3; ++r) {
            readers.emplace_back([&] {
                // The readers overlap all the writes, because the flag falls only after the
                // writers are joined. SQLite cannot start the log over while a reader still uses
                // it, so this is the hard case for keeping it small.
                while (flooding) {
                    storage.findSession("token-0");
                    storage.top(server::kMainLeaderboardId, 10);
                }
            });
        }
        std::vector<std::thread> writers;
        for (int w = 0; w < 4; ++w) {
            writers.emplace_back([&, w] {
                for (int i = 0; i < 3000; ++i) {
                    // The thread and turn numbers make each token unique, so each call adds a row;
                    // the 100 extra characters make the rows, and so the log, larger.
                    storage.addSession("token-" + std::to_string(w) + "-" + std::to_string(i) +
                                           std::string(100, 'x'),
                                       {player, 2'000'000'000});
                }
            });
        }
        for (std::thread& writer : writers) {
            writer.join();
        }
        flooding = false;
        for (std::thread& reader : readers) {
            reader.join();
        }
        std::error_code error;
        // Takes the larger of the storage's own record and the file as it is now. If the file
        // cannot be read, file_size returns the highest unsigned value, which the cast turns into
        // -1, so max ignores it.
        largest =
            std::max(storage.largestWalBytes(),
                     static_cast<std::int64_t>(std::filesystem::file_size(file.string() + "-wal", error)));
    }
    // 12,000 commits of a few pages each write over 250 MB of log when nothing starts it over; the limit
    // is 16 MB, and a log passes it by what is written while the checkpoint copies and waits for the
    // readers (more on a busy machine), never by the flood's size.
    EXPECT_LT(largest, 64 * 1024 * 1024) << "the log grew to " << largest << " bytes";
}

TEST(SqliteUpkeep, AWriteThatWaitsTooLongForTheFileIsUnavailableNotHung) {
    TempDir dir;
    const auto file = dir.path() / "server.db";
    server::StorageSettings settings;
    settings.busySeconds = 0.2;
    server::SqliteStorage storage(file, 2, server::SqliteSync::Normal, settings);
    // Made before the other connection takes the lock, because creating a player is itself a write
    // and would fail the same way.
    const std::int32_t player = storage.playerForDevice("digest-a", "uid-a").playerId;

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first
    // statement, and the write below would go through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(storage.setPlayerName(player, "Ann"), StorageUnavailable);
    // Far above the 0.2 s allowed, so a slow machine passes, yet low enough to tell giving up from
    // hanging.
    EXPECT_LT(secondsSince(start), 3.0);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same storage object must work again once the lock is gone: the failed write may not
    // leave it stuck in a transaction.
    EXPECT_NO_THROW(storage.setPlayerName(player, "Ann"));
    EXPECT_EQ(storage.playerForDevice("digest-a", "uid-b").name, "Ann");
}

/// A PostgreSQL storage of one connection with short timeouts, in a schema of its own.
class PostgresTimeoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("ORBIT_TEST_POSTGRES");
        if (!base || !*base) {
            GTEST_SKIP() << kNoPostgresMessage;
        }
        schema_ = std::make_unique<StorageUnderTest>(StorageKind::Postgres);
        // The second argument is the connection string that follows "--postgres". Using it puts
        // this storage in the schema that schema_ made and will drop.
        connectionInfo_ = schema_->serverArguments()[1];
        server::StorageSettings settings;
        settings.statementSeconds = 0.3;
        settings.connectSeconds = 2;
        storage_ = std::make_unique<server::PostgresStorage>(connectionInfo_, 1, settings);
    }

    // Declared before storage_ on purpose: members are destroyed in reverse order, so the storage
    // closes its connection before the schema is dropped.
    std::unique_ptr<StorageUnderTest> schema_;
    std::string connectionInfo_;
    std::unique_ptr<server::PostgresStorage> storage_;
};

TEST_F(PostgresTimeoutTest, AStatementHeldByALockIsCancelledAsUnavailable) {
    const std::int32_t player = storage_->playerForDevice("digest-a", "uid-a").playerId;
    PGconn* other = PQconnectdb(connectionInfo_.c_str());
    ASSERT_EQ(PQstatus(other), CONNECTION_OK);
    PQclear(PQexec(other, "BEGIN"));
    // The row lock lasts as long as the open transaction. submitScore needs this player's row and
    // waits for it until the 0.3 s for a statement are over.
    PQclear(PQexec(other,
                   ("SELECT 1 FROM players WHERE id = " + std::to_string(player) + " FOR UPDATE").c_str()));

    const auto start = std::chrono::steady_clock::now();
    // The checks up to the ROLLBACK are EXPECTs, so a failure still goes on to release the lock
    // and close the second connection.
    EXPECT_THROW(storage_->submitScore(server::kMainLeaderboardId, player, 10), StorageUnavailable);
    EXPECT_LT(secondsSince(start), 3.0);
    PQclear(PQexec(other, "ROLLBACK"));
    PQfinish(other);
    EXPECT_EQ(storage_->submitScore(server::kMainLeaderboardId, player, 10).score, 10);
}

TEST_F(PostgresTimeoutTest, ADatabaseThatStopsAnsweringIsGivenUpAndReconnected) {
    const int backend = storage_->backendProcessForTests();
    ASSERT_GT(backend, 0);
    // A stopped process keeps its connection open but cannot run its own statement timeout, so the
    // client side has to notice the silence. The signal reaches the backend only if the database
    // runs on this machine and the test may signal it.
    ASSERT_EQ(kill(backend, SIGSTOP), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(storage_->ping(), StorageUnavailable);
    EXPECT_LT(secondsSince(start), 5.0);
    // Lets the stopped process run again so that it can notice the dropped connection and end; the
    // EXPECTs above do not return early, so this line is reached even when they fail.
    kill(backend, SIGCONT);
    // The frozen connection was dropped; the next call gets a fresh one.
    EXPECT_NO_THROW(storage_->ping());
    // The storage has a single connection, so a different backend process shows that it was
    // replaced and not merely woken up.
    EXPECT_NE(storage_->backendProcessForTests(), backend);
}

} // namespace
} // namespace orbit::test
