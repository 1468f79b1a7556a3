// Float-to-integer conversions that a plain cast leaves undefined: beyond the range, and NaN.

#include "platform/SaturatingCast.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace orbit {
namespace {

// Each row goes through the cast to int32, and the checks after the table repeat the idea for
// infinities, NaN and other target widths.
TEST(SaturatingCastTest, OutOfRangeValuesBecomeTheNearestEndAndNaNBecomesZero) {
    constexpr auto kIntMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kIntMin = std::numeric_limits<std::int32_t>::min();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        double value;
        std::int32_t expected;
    };
    // A double holds each int32 exactly, so the rows can sit right on the edges: 2147483648.0 is
    // one past the top, while -2147483648.0 is the lowest value still in range. 2147483646.9 must
    // drop its fraction and not jump to the end.
    const Case cases[] = {
        {3e9, kIntMax},
        {2147483648.0, kIntMax},
        {2147483647.0, kIntMax},
        {2147483646.9, 2147483646},
        {-2147483648.0, kIntMin},
        {-3e9, kIntMin},
        {-2.9, -2},
        {2.9, 2},
        {1e300, kIntMax},
        {-1e300, kIntMin},
        {0.0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaturatingCast<std::int32_t>(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(SaturatingCast<std::int32_t>(kInf), kIntMax);
    EXPECT_EQ(SaturatingCast<std::int32_t>(-kInf), kIntMin);
    EXPECT_EQ(SaturatingCast<std::int32_t>(std::numeric_limits<float>::quiet_NaN()), 0);
    // 2^63 - 1 has no exact float and rounds up to 2^63, so an upper bound held as a float is
    // already out of range.
    EXPECT_EQ(SaturatingCast<std::int64_t>(1e38f), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(SaturatingCast<std::uint8_t>(-1.0f), 0);
    EXPECT_EQ(SaturatingCast<std::uint8_t>(300.0f), 255);
}

} // namespace
} // namespace orbit
