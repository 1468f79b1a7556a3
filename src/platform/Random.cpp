/*
 * Draws repeatable pseudo-random numbers. setSeed() fills two state words, next() advances them,
 * and value() and both Range() overloads draw through next(), so they share one sequence and call
 * order decides each result.
 */
#include "platform/Random.h"

namespace orbit {
namespace {

std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace

// splitMix advances the local seed and maps distinct inputs to distinct outputs, so the words
// cannot both be zero, a state next() would never leave.
void Random::setSeed(std::uint64_t seed) {
    state_[0] = splitMix(seed);
    state_[1] = splitMix(seed);
}

std::uint64_t Random::next() {
    // xorshift128+: fast, and plenty for game draws.
    std::uint64_t s1 = state_[0];
    const std::uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return state_[1] + s0;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // For span 10, draws from 18446744073709551610 up are redrawn.
    std::uint64_t draw = next();
    while (draw >= limit) {
        draw = next();
    }
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::value() {
    // 24 bits remain, so 16777215 / 16777215 makes 1 reachable.
    return static_cast<float>(next() >> 40) / static_cast<float>((1ULL << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

} // namespace orbit
