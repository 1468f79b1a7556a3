#pragma once
/// The engine's seedable random source. The same seed gives the same draws on
/// every machine (its own generator and reduction, no library distributions).

#include <cstdint>

namespace orbit {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed) { setSeed(seed); }
    void setSeed(std::uint64_t seed);

    /// A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1].
    float value();

private:
    std::uint64_t next();
    std::uint64_t state_[2] = {};
};

} // namespace orbit
