// One suite for both storages: players by device, sessions, best scores, ranks and their order.

#include "StorageKinds.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace orbit::test {
namespace {

using server::kMainLeaderboardId;
using server::LeaderboardEntry;
using server::RankedScore;

class StorageTest : public BothStoragesTest {
protected:
    // Doubles as a lookup: the digest depends on `device` alone, so a second call with the same
    // name answers the same id instead of making another player.
    std::int32_t player(const std::string& device) {
        return storage().playerForDevice("digest-" + device, "uid-" + device).playerId;
    }
};

TEST_P(StorageTest, ADeviceKeepsItsPlayerAndOthersGetTheirOwn) {
    const server::PlayerRecord first = storage().playerForDevice("digest-a", "uid-a");
    // The digest alone identifies the device. The second uid differs on purpose: it must be
    // ignored, and the player keeps the "uid-a" it was created with.
    const server::PlayerRecord again = storage().playerForDevice("digest-a", "uid-other");
    const server::PlayerRecord other = storage().playerForDevice("digest-b", "uid-b");
    EXPECT_GT(first.playerId, 0);
    EXPECT_EQ(again.playerId, first.playerId);
    EXPECT_EQ(again.publicUid, "uid-a");
    EXPECT_NE(other.playerId, first.playerId);
    EXPECT_FALSE(first.name.has_value());

    storage().setPlayerName(first.playerId, "Ann");
    EXPECT_EQ(storage().playerForDevice("digest-a", "uid-x").name, "Ann");
}

TEST_P(StorageTest, SessionsAreFoundByDigestUntilDropped) {
    const std::int32_t id = player("a");
    // Both expiry times lie far in the past by the real clock, yet the sessions are found below.
    // findSession hands out expiresAt without judging it, and a session goes only when
    // dropSessionsExpiredBefore is called: with 2000 as the limit, 1000 is dropped and 3000 stays.
    storage().addSession("token-1", {id, 1000});
    storage().addSession("token-2", {id, 3000});
    ASSERT_TRUE(storage().findSession("token-1").has_value());
    EXPECT_EQ(storage().findSession("token-1")->playerId, id);
    EXPECT_EQ(storage().findSession("token-1")->expiresAt, 1000);
    EXPECT_FALSE(storage().findSession("token-3").has_value());

    storage().dropSessionsExpiredBefore(2000);
    EXPECT_FALSE(storage().findSession("token-1").has_value());
    EXPECT_TRUE(storage().findSession("token-2").has_value());
}

TEST_P(StorageTest, OnlyTheBestScoreIsKept) {
    const std::int32_t ann = player("ann");
    const std::int32_t bob = player("bob");
    struct Step {
        std::int32_t player;
        std::int32_t submitted;
        // What submitScore must answer: the player's best score after the call, which may not be
        // the submitted one, and the rank that best score holds.
        RankedScore answered;
    };
    // The steps build on each other. Ann's 30 leaves her at 50 and first; Bob's 60 then overtakes
    // her. Her own 60 only ties, and Bob held it earlier, so she is second. Her 0 changes nothing,
    // and 61 puts her ahead again.
    const Step steps[] = {
        {ann, 50, {50, 1}}, {bob, 40, {40, 2}}, {ann, 30, {50, 1}}, {bob, 60, {60, 1}},
        {ann, 60, {60, 2}}, {ann, 0, {60, 2}},  {ann, 61, {61, 1}},
    };
    for (const Step& step : steps) {
        const RankedScore answer = storage().submitScore(kMainLeaderboardId, step.player, step.submitted);
        EXPECT_EQ(answer.score, step.answered.score) << "after submitting " << step.submitted;
        EXPECT_EQ(answer.rank, step.answered.rank) << "after submitting " << step.submitted;
    }
    EXPECT_EQ(storage().rankOf(kMainLeaderboardId, bob).rank, 2);
    // A known player without a score has rank 0 and score 0, and asking for the rank must not
    // enter them on the board. Real ranks start at 1.
    EXPECT_EQ(storage().rankOf(kMainLeaderboardId, player("carl")).rank, 0);
    EXPECT_EQ(storage().rankOf(kMainLeaderboardId, player("carl")).score, 0);
}

TEST_P(StorageTest, TiesGoToWhoReachedTheScoreFirst) {
    // Created first so that it gets the lowest id: an order that broke ties by player id would put
    // it on top and fail the checks below.
    const std::int32_t late = player("late");
    const std::int32_t early = player("early");
    const std::int32_t middle = player("middle");
    storage().submitScore(kMainLeaderboardId, early, 100);
    storage().submitScore(kMainLeaderboardId, middle, 100);
    storage().submitScore(kMainLeaderboardId, late, 90);
    // Reaching 100 now puts `late` behind both, although its player id is the lowest.
    EXPECT_EQ(storage().submitScore(kMainLeaderboardId, late, 100).rank, 3);
    // Submitting the held score again does not count as reaching it anew.
    EXPECT_EQ(storage().submitScore(kMainLeaderboardId, early, 100).rank, 1);

    storage().setPlayerName(middle, "Mia");
    const std::vector<LeaderboardEntry> top = storage().top(kMainLeaderboardId, 10);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].playerId, early);
    EXPECT_EQ(top[1].playerId, middle);
    EXPECT_EQ(top[1].name, "Mia");
    // The expected name is "GUEST-" and the first six characters of "uid-early" in capitals.
    EXPECT_EQ(top[0].name, "GUEST-UID-EA") << "a guest who chose no name reads as their public id";
    EXPECT_EQ(top[2].playerId, late);
    for (std::size_t i = 0; i < top.size(); ++i) {
        // Equal scores do not share a rank: the three players at 100 are numbered 1, 2 and 3, in
        // the order they got there.
        EXPECT_EQ(top[i].rank, static_cast<std::int64_t>(i) + 1);
        EXPECT_EQ(top[i].score, 100);
    }
    EXPECT_EQ(storage().top(kMainLeaderboardId, 2).size(), 2u);
}

// Ranks are counted from per-score and per-block counters; scores on and around the block edges, and
// players moving across them, must still be ranked exactly as the top list orders them.
TEST_P(StorageTest, RanksMatchTheListAcrossScoreBlocks) {
    // Most values sit on or beside a power of 16, such as 15, 16 and 17 or 1048575 and 1048576,
    // where a count kept per block would go wrong by one. The last three repeat earlier scores, so
    // ties are counted on an edge as well.
    const std::vector<std::int32_t> scores = {0,
                                              1,
                                              15,
                                              16,
                                              17,
                                              255,
                                              256,
                                              4095,
                                              4096,
                                              65535,
                                              65536,
                                              1048575,
                                              1048576,
                                              1048577,
                                              5'000'000,
                                              268'435'455,
                                              268'435'456,
                                              999'999'999,
                                              1'000'000'000,
                                              16,
                                              0,
                                              1048576};
    std::vector<std::int32_t> players;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        players.push_back(player("p" + std::to_string(i)));
        storage().submitScore(kMainLeaderboardId, players.back(), scores[i]);
    }
    // Compares two independent answers for the same data: the order of the list and the rank
    // worked out for each player alone. The limit of 100 is above the 22 players, so nobody is cut
    // off. A failed ASSERT leaves only this lambda, and the test goes on after it.
    const auto expectRanksMatchList = [&](const char* when) {
        const std::vector<LeaderboardEntry> top = storage().top(kMainLeaderboardId, 100);
        ASSERT_EQ(top.size(), players.size()) << when;
        // Written as i + 1 < size because size() - 1 would wrap round to a huge number on an empty
        // list.
        for (std::size_t i = 0; i + 1 < top.size(); ++i) {
            EXPECT_GE(top[i].score, top[i + 1].score) << when;
        }
        for (const LeaderboardEntry& entry : top) {
            const RankedScore own = storage().rankOf(kMainLeaderboardId, entry.playerId);
            EXPECT_EQ(own.rank, entry.rank)
                << when << ": player " << entry.playerId << " score " << entry.score;
            EXPECT_EQ(own.score, entry.score) << when;
        }
    };
    expectRanksMatchList("after the first scores");

    // By their index in `scores` these players rise from 0, 16 and 65536, so each submission beats
    // the held best and moves the counters. players[3] then ties with players[13] at 1048577 and
    // must rank behind it, while players[10] lands one point above players[14].
    storage().submitScore(kMainLeaderboardId, players[0], 1024);       // 0 -> 1024: into the next block
    storage().submitScore(kMainLeaderboardId, players[3], 1048577);    // 1023 -> past a super-block edge
    storage().submitScore(kMainLeaderboardId, players[10], 5'000'001); // within its block
    expectRanksMatchList("after players moved up");
}

TEST_P(StorageTest, UnknownLeaderboardsDoNotExist) {
    EXPECT_TRUE(storage().leaderboardExists(kMainLeaderboardId));
    EXPECT_FALSE(storage().leaderboardExists(9905));
    // A board that exists but has no scores yet gives an empty list, not an error.
    EXPECT_TRUE(storage().top(kMainLeaderboardId, 10).empty());
}

TEST_P(StorageTest, ScoresAndPlayersSurviveAReopen) {
    const std::int32_t ann = player("ann");
    storage().setPlayerName(ann, "Ann");
    storage().submitScore(kMainLeaderboardId, ann, 77);
    subject_->reopen();
    // The same digest must lead to the stored player; if the reopened storage had lost it, a new
    // one would be made here, and the rank, score and name checked below would be missing.
    EXPECT_EQ(player("ann"), ann);
    const RankedScore held = storage().rankOf(kMainLeaderboardId, ann);
    EXPECT_EQ(held.score, 77);
    EXPECT_EQ(held.rank, 1);
    EXPECT_EQ(storage().top(kMainLeaderboardId, 1).at(0).name, "Ann");
}

// Many submissions at once, several for the same players: every player ends with its best, and the
// counters behind the ranks agree with the list.
TEST_P(StorageTest, ConcurrentSubmissionsKeepBestsAndRanksConsistent) {
    constexpr int kPlayers = 8;
    constexpr int kThreads = 4;
    constexpr int kSubmissionsPerThread = 40;
    std::vector<std::int32_t> players;
    for (int i = 0; i < kPlayers; ++i) {
        players.push_back(player("c" + std::to_string(i)));
    }
    // One row for each thread and one column for each player. A thread writes only its own row, so
    // no lock is needed, and the rows are read after the joins. The start value -1 lies below the
    // lowest score, 0, and marks a player the thread did not draw.
    std::vector<std::vector<std::int32_t>> best(kThreads, std::vector<std::int32_t>(kPlayers, -1));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Fixed seeds make each thread submit the same players and scores on every run with
            // the same library; only the way the threads interleave varies.
            std::mt19937 random(static_cast<unsigned>(t) + 1);
            std::uniform_int_distribution<int> who(0, kPlayers - 1);
            std::uniform_int_distribution<std::int32_t> score(0, 3000);
            for (int i = 0; i < kSubmissionsPerThread; ++i) {
                const int p = who(random);
                const std::int32_t value = score(random);
                storage().submitScore(kMainLeaderboardId, players[static_cast<std::size_t>(p)], value);
                best[static_cast<std::size_t>(t)][static_cast<std::size_t>(p)] =
                    std::max(best[static_cast<std::size_t>(t)][static_cast<std::size_t>(p)], value);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const std::vector<LeaderboardEntry> top = storage().top(kMainLeaderboardId, 100);
    for (const LeaderboardEntry& entry : top) {
        // Turns the player id back into its column in `best`. The storage is fresh, so an entry
        // can only belong to one of the players made above.
        const auto p = static_cast<std::size_t>(std::find(players.begin(), players.end(), entry.playerId) -
                                                players.begin());
        std::int32_t expected = -1;
        // The true best is the highest value any thread submitted for this player. A lower stored
        // score means that a late, smaller submission overwrote a better one.
        for (const auto& perThread : best) {
            expected = std::max(expected, perThread[p]);
        }
        EXPECT_EQ(entry.score, expected);
        EXPECT_EQ(storage().rankOf(kMainLeaderboardId, entry.playerId).rank, entry.rank);
    }
}

INSTANTIATE_TEST_SUITE_P(BothStorages, StorageTest,
                         ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres), storageName);

} // namespace
} // namespace orbit::test
