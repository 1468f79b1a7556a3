// orbitsling-seed: fills a SQLite server file with many players for benchmarks, and opens sessions for
// some of them, writing their tokens one per line.
//
//   orbitsling-seed --db FILE --players N [--sessions K --tokens FILE] [--seed S] [--max-score M]

#include "server/Secrets.h"
#include "server/SqliteStorage.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace orbit::server;

namespace {

constexpr const char* kUsage =
    "usage: orbitsling-seed --db FILE --players N [--sessions K --tokens FILE] [--seed S] [--max-score M]\n"
    "\n"
    "Fills a SQLite file with N players holding random scores on the main leaderboard, for benchmarks.\n"
    "  --db FILE         the SQLite file (created when missing)\n"
    "  --players N       players to add\n"
    "  --sessions K      the first K players also get a session (at most N)\n"
    "  --tokens FILE     where their session tokens go, one per line (needed with --sessions)\n"
    "  --seed S          random seed (default 1)\n"
    "  --max-score M     scores are drawn from 0 to M (default 1000000)\n"
    "  --help            show this text\n";

// Accepts the text only when all of it is one number that fits: "12x", "+5" and an empty text are
// refused. out may already hold the 12 of "12x", so callers must heed the result.
template <typename Number> bool readNumber(const std::string& text, Number& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The 2 returned is the exit status for a bad command line; an exception while seeding gives 1.
int refuse(const std::string& problem) {
    std::fprintf(stderr, "orbitsling-seed: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string database;
    std::string tokensFile;
    long players = 0;
    long sessions = 0;
    long maxScore = 1'000'000;
    unsigned seed = 1;
    // Options come as pairs of name and value, hence the step of two. --help takes no value and is
    // handled before the check for one. An option given twice keeps its last value.
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= argc) {
            return refuse(name + " needs a value");
        }
        const std::string value = argv[i + 1];
        bool good = true;
        if (name == "--db") {
            database = value;
        } else if (name == "--players") {
            good = readNumber(value, players);
        } else if (name == "--sessions") {
            good = readNumber(value, sessions);
        } else if (name == "--tokens") {
            tokensFile = value;
        } else if (name == "--seed") {
            good = readNumber(value, seed);
        } else if (name == "--max-score") {
            // The cap lies below the std::int32_t maximum of 2'147'483'647, so the cast that sets
            // up the score range loses nothing.
            good = readNumber(value, maxScore) && maxScore >= 0 && maxScore <= 1'000'000'000;
        } else {
            return refuse("unknown option " + name);
        }
        if (!good) {
            return refuse("bad value for " + name + ": " + value);
        }
    }
    // Zero players also means that the option was left out. Sessions go to the first players, one
    // each, so there cannot be more of them.
    if (database.empty() || players <= 0 || sessions < 0 || sessions > players ||
        (sessions > 0 && tokensFile.empty())) {
        return refuse("--db and --players are needed; --sessions (at most the players) needs --tokens");
    }
    try {
        SqliteStorage storage(database, 1);
        // Only the scores draw on this generator, so the same build repeats them for the same seed
        // and --max-score; the randomHex values do not depend on it.
        std::mt19937 random(seed);
        std::uniform_int_distribution<std::int32_t> score(0, static_cast<std::int32_t>(maxScore));
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        std::vector<SeedPlayer> batch;
        std::vector<std::string> tokens;
        batch.reserve(static_cast<std::size_t>(players));
        // The hyphens in the digest's input keep seed 1 with player 11 apart from seed 11 with
        // player 1. A run with the same seed makes the same digests again.
        for (long i = 0; i < players; ++i) {
            // Seeded players are not real devices: their digests only need to be unique.
            SeedPlayer player{digestHex("seed-device-" + std::to_string(seed) + "-" + std::to_string(i)),
                              randomHex(8),
                              score(random),
                              {},
                              0};
            // The storage gets only the token's digest; the token itself goes to the tokens file.
            // Later players keep the empty digest and an expiry of 0.
            if (i < sessions) {
                tokens.push_back(randomHex(32));
                player.sessionDigest = digestHex(tokens.back());
                // One week, 604'800 seconds, from a clock read once before the loop, so all these
                // sessions expire together.
                player.sessionExpiresAt = now + 7 * 24 * 3600;
            }
            batch.push_back(std::move(player));
        }
        // Comes before the tokens file is opened: when seeding throws, no tokens are written for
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
