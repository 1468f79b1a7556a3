#pragma once
/// Counting the players ahead of a score without walking them: each board keeps how many players hold
/// each exact score (level 0), each block of 2^10 scores (level 1) and each block of 2^20 scores (level 2).
/// The players strictly above a score are then the sum over at most about 3 × 1024 counters, however many
/// players the board has. Scores are never negative, so the shifts are plain divisions.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

namespace orbit::server {

inline constexpr std::array<int, 3> kRankLevelShifts = {0, 10, 20};

inline std::int64_t rankBucket(std::int32_t score, int level) {
    return static_cast<std::int64_t>(score) >> kRankLevelShifts[static_cast<std::size_t>(level)];
}

/// Counters at `level` whose bucket lies strictly between `after` and `before` belong above the score.
struct BucketSpan {
    int level = 0;
    std::int64_t after = 0;
    std::int64_t before = 0;
};

/// The three spans that together cover every score strictly greater than `score`, each exactly once.
inline std::array<BucketSpan, 3> bucketsAbove(std::int32_t score) {
    const std::int64_t exact = score;
    const std::int64_t block = rankBucket(score, 1);
    const std::int64_t superBlock = rankBucket(score, 2);
    return {{{0, exact, (block + 1) << 10},
             {1, block, (superBlock + 1) << 10},
             {2, superBlock, std::numeric_limits<std::int64_t>::max()}}};
}

struct BucketChange {
    int level = 0;
    std::int64_t bucket = 0;
    int players = 0; ///< +1 or -1
};

/// The counter changes when a player's best moves from `from` (none for a first score) to `to`: counters
/// both scores share are left alone, and the rest come in one fixed order, so concurrent writers lock
/// counter rows in the same order and cannot deadlock.
inline std::vector<BucketChange> bucketChanges(std::optional<std::int32_t> from, std::int32_t to) {
    std::vector<BucketChange> changes;
    for (int level = 0; level < static_cast<int>(kRankLevelShifts.size()); ++level) {
        const std::int64_t added = rankBucket(to, level);
        if (from && rankBucket(*from, level) == added) {
            continue;
        }
        if (from) {
            changes.push_back({level, rankBucket(*from, level), -1});
        }
        changes.push_back({level, added, +1});
    }
    std::sort(changes.begin(), changes.end(), [](const BucketChange& a, const BucketChange& b) {
        return std::tie(a.level, a.bucket) < std::tie(b.level, b.bucket);
    });
    return changes;
}

} // namespace orbit::server
