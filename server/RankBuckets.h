#pragma once
/// Counting the players ahead of a score without walking them: each board keeps how many players hold
/// each exact score (level 0) and each aligned block of 2^4, 2^8, ... 2^28 scores (levels 1 to 7). The
/// players strictly above a score are then the sum of at most 15 counters per level, about a hundred in
/// all, however many players the board has. Scores are never negative, so the shifts are divisions.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

namespace orbit::server {

inline constexpr std::array<int, 8> kRankLevelShifts = {0, 4, 8, 12, 16, 20, 24, 28};
inline constexpr int kRankLevels = static_cast<int>(kRankLevelShifts.size());

inline std::int64_t rankBucket(std::int32_t score, int level) {
    return static_cast<std::int64_t>(score) >> kRankLevelShifts[static_cast<std::size_t>(level)];
}

/// Counters at `level` whose bucket lies strictly between `after` and `before` belong above the score.
struct BucketSpan {
    int level = 0;
    std::int64_t after = 0;
    std::int64_t before = 0;
};

/// One span per level that together cover every score strictly greater than `score`, each exactly
/// once: at each level, the buckets after the score's own within the same bucket of the level above.
inline std::array<BucketSpan, kRankLevels> bucketsAbove(std::int32_t score) {
    std::array<BucketSpan, kRankLevels> spans{};
    for (int level = 0; level < kRankLevels; ++level) {
        BucketSpan& span = spans[static_cast<std::size_t>(level)];
        span.level = level;
        span.after = rankBucket(score, level);
        if (level + 1 < kRankLevels) {
            const int fanOut = kRankLevelShifts[static_cast<std::size_t>(level) + 1] -
                               kRankLevelShifts[static_cast<std::size_t>(level)];
            span.before = (rankBucket(score, level + 1) + 1) << fanOut;
        } else {
            span.before = std::numeric_limits<std::int64_t>::max();
        }
    }
    return spans;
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
    for (int level = 0; level < kRankLevels; ++level) {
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
