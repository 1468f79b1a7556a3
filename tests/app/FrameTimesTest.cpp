/*
 * Checks the median, percentile and maximum of a FrameTimes filled through add(), one value at a
 * time. The inputs are given out of order, so each expected value depends on the statistics
 * ranking the values themselves.
 */
#include "app/client/FrameTimes.h"

#include <gtest/gtest.h>
#include <vector>

namespace orbit::client {
namespace {

FrameTimes timesOf(const std::vector<double>& values) {
    FrameTimes times;
    for (const double v : values) {
        times.add(v);
    }
    return times;
}

TEST(FrameTimes, MedianOfOddAndEvenCountsIgnoresOrder) {
    EXPECT_DOUBLE_EQ(timesOf({5, 1, 3}).median(), 3.0);
    EXPECT_DOUBLE_EQ(timesOf({4, 1, 3, 2}).median(), 2.5);
    EXPECT_DOUBLE_EQ(timesOf({}).median(), 0.0);
}

TEST(FrameTimes, PercentileIsTheNearestRank) {
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) {
        hundred.push_back(i);
    }
    const FrameTimes times = timesOf(hundred);
    struct Case {
        double fraction;
        double expected;
    };
    // With 100 values, fraction 0.995 gives 99.5, which rounds up to rank 100, and 0.001 gives
    // 0.1, which becomes rank 1. Fraction 0 has no rank of its own and takes the smallest value.
    for (const Case c :
         {Case{0.99, 99}, Case{1.0, 100}, Case{0.5, 50}, Case{0.0, 1}, Case{0.001, 1}, Case{0.995, 100}}) {
        EXPECT_DOUBLE_EQ(times.percentile(c.fraction), c.expected) << "fraction " << c.fraction;
    }
    // One slow frame in a hundred sets the maximum but not the 99th percentile.
    std::vector<double> smooth(99, 0.016);
    smooth.push_back(0.5);
    EXPECT_DOUBLE_EQ(timesOf(smooth).percentile(0.99), 0.016);
    EXPECT_DOUBLE_EQ(timesOf(smooth).max(), 0.5);
}

} // namespace
} // namespace orbit::client
