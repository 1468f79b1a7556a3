// orbitsling-seed: fills a SQLite server file with many players for benchmarks, and opens sessions for
// some of them, writing their tokens one per line.
//
//   orbitsling-seed --db FILE --players N [--sessions K --tokens FILE] [--seed S] [--max-score M]

#include "server/Secrets.h"
#include "server/SqliteStorage.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace orbit::server;

// Reads the options as name and value pairs, builds the whole batch in memory, stores it with one
// seed() call and then writes the tokens. Exit code 2 means unusable options, 1 a failure while
// seeding.
int main(int argc, char** argv) {
    std::string database;
    std::string tokensFile;
    long players = 0;
    long sessions = 0;
    long maxScore = 1'000'000;
    unsigned seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--db") {
            database = value;
        } else if (name == "--players") {
            players = std::stol(value);
        } else if (name == "--sessions") {
            sessions = std::stol(value);
        } else if (name == "--tokens") {
            tokensFile = value;
        } else if (name == "--seed") {
            seed = static_cast<unsigned>(std::stoul(value));
        } else if (name == "--max-score") {
            maxScore = std::stol(value);
        } else {
            std::fprintf(stderr, "orbitsling-seed: unknown option %s\n", name.c_str());
            return 2;
        }
    }
    // Each player gets at most one session, so there cannot be more sessions than players, and
    // sessions without a token file would be unusable because their tokens are kept nowhere else.
    if (database.empty() || players <= 0 || sessions > players || (sessions > 0 && tokensFile.empty())) {
        std::fprintf(stderr, "usage: orbitsling-seed --db FILE --players N [--sessions K --tokens FILE] "
                             "[--seed S] [--max-score M]\n");
        return 2;
    }
    try {
        // One read connection is enough, as this program only writes.
        SqliteStorage storage(database, 1);
        // A fixed seed repeats the same scores with the same standard library; the public ids and
        // tokens come from randomHex and do not depend on this generator.
        std::mt19937 random(seed);
        // Both bounds are inclusive, so 0 and the maximum itself can be drawn.
        std::uniform_int_distribution<std::int32_t> score(0, static_cast<std::int32_t>(maxScore));
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        std::vector<SeedPlayer> batch;
        std::vector<std::string> tokens;
        batch.reserve(static_cast<std::size_t>(players));
        for (long i = 0; i < players; ++i) {
            // Seeded players are not real devices: their digests only need to be unique.
            SeedPlayer player{digestHex("seed-device-" + std::to_string(seed) + "-" + std::to_string(i)),
                              randomHex(8),
                              score(random),
                              {},
                              0};
            // The first K players get the sessions: with 1000 players and 10 sessions, indexes 0
            // to 9. The others keep an empty session digest, which seed() takes as no session.
            if (i < sessions) {
                tokens.push_back(randomHex(32));
                // The database receives only the digest, while the token itself is kept for the
                // output file, where a benchmark client can pick it up.
                player.sessionDigest = digestHex(tokens.back());
                // Seven days, or 604800 seconds, counted from the one time read before the loop,
                // so all sessions expire together.
                player.sessionExpiresAt = now + 7 * 24 * 3600;
            }
            batch.push_back(std::move(player));
        }
        // Comes before the token file is written: if seeding throws, no tokens are written for
        // sessions that were not stored.
        storage.seed(kMainLeaderboardId, batch);
        if (!tokens.empty()) {
            std::ofstream out(tokensFile);
            for (const std::string& token : tokens) {
                out << token << '\n';
            }
        }
        std::printf("seeded %ld players and %ld sessions into %s\n", players, sessions, database.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orbitsling-seed: %s\n", error.what());
        return 1;
    }
    return 0;
}
