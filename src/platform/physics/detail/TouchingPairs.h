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
    std::uint32_t firstContact = 0; ///< solid pairs: where its points start in the list's contact points
    std::uint32_t contactCount = 0; ///< solid pairs: how many points
};

/// One contact point of a solid pair as read from Bullet's manifolds, before grouping by pair.
struct RawContact {
    TouchingPair pair;
    Vector3 point;              ///< world space (m)
    std::uint32_t sequence = 0; ///< its place in the order read, which the grouping keeps within a pair
};

/// Puts pairs in key order and drops repeats (several tests naming one pair).
inline void sortAndMerge(std::vector<TouchingPair>& pairs) {
    std::sort(pairs.begin(), pairs.end(),
              [](const TouchingPair& a, const TouchingPair& b) { return a.key < b.key; });
    pairs.erase(std::unique(pairs.begin(), pairs.end(),
                            [](const TouchingPair& a, const TouchingPair& b) { return a.key == b.key; }),
                pairs.end());
}

/// Groups contact points by pair, in key order: one pair per key, its points side by side in `points` in
/// the order they were read. Reuses the storage of all three lists, so a steady step allocates nothing (a
/// stable sort would take a buffer every step; the sequence numbers keep the order instead).
inline void groupContacts(std::vector<RawContact>& raw, std::vector<TouchingPair>& pairs,
                          std::vector<Vector3>& points) {
    std::sort(raw.begin(), raw.end(), [](const RawContact& a, const RawContact& b) {
        return a.pair.key < b.pair.key || (a.pair.key == b.pair.key && a.sequence < b.sequence);
    });
    pairs.clear();
    points.clear();
    for (const RawContact& contact : raw) {
        if (pairs.empty() || !(pairs.back().key == contact.pair.key)) {
            pairs.push_back(contact.pair);
            pairs.back().firstContact = static_cast<std::uint32_t>(points.size());
            pairs.back().contactCount = 0;
        }
        points.push_back(contact.point);
        ++pairs.back().contactCount;
    }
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
