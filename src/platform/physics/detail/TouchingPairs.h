#pragma once
/// The colliders that touch, as pairs kept sorted by the slots' serials. Comparing this step's pairs with
/// the previous step's gives the enter and leave events, each exactly once per pair.

#include "platform/Vector3.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace orbit::physics_detail {

struct ColliderSlot;

struct PairKey {
    std::uint64_t low = 0;  ///< the smaller serial
    std::uint64_t high = 0; ///< the larger serial

    friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

struct TouchingPair {
    PairKey key;
    ColliderSlot* first = nullptr;  ///< the slot with serial key.low
    ColliderSlot* second = nullptr; ///< the slot with serial key.high
    std::vector<Vector3> contacts;  ///< world contact points (solid pairs only)
};

/// Puts pairs in key order and merges repeats (several manifolds or tests naming one pair).
inline void sortAndMerge(std::vector<TouchingPair>& pairs) {
    std::sort(pairs.begin(), pairs.end(),
              [](const TouchingPair& a, const TouchingPair& b) { return a.key < b.key; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (kept > 0 && pairs[kept - 1].key == pairs[i].key) {
            auto& into = pairs[kept - 1].contacts;
            into.insert(into.end(), pairs[i].contacts.begin(), pairs[i].contacts.end());
        } else {
            if (kept != i) {
                pairs[kept] = std::move(pairs[i]);
            }
            ++kept;
        }
    }
    pairs.resize(kept);
}

/// Walks two sorted pair lists together: `left(pair)` for pairs only in `before`, `entered(pair)` for pairs
/// only in `after`.
template <typename Left, typename Entered>
void comparePairs(const std::vector<TouchingPair>& before, const std::vector<TouchingPair>& after, Left left,
                  Entered entered) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < before.size() || j < after.size()) {
        if (j == after.size() || (i < before.size() && before[i].key < after[j].key)) {
            left(before[i++]);
        } else if (i == before.size() || after[j].key < before[i].key) {
            entered(after[j++]);
        } else {
            ++i;
            ++j;
        }
    }
}

} // namespace orbit::physics_detail
