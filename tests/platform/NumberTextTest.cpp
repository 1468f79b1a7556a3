/*
 * Checks how NumberText writes floats, doubles and ints for display, and that ParseFloat reads
 * such text back or refuses what is not a whole finite number. Fixed tables pin down the layout
 * and the refusals. Random floats are written, parsed and compared bit by bit, and their digit
 * count is held against a search with the C library's printf and strtof, which serves as an
 * independent judge. The random generators have fixed seeds, so a failure comes back on the next
 * run.
 */
#include "platform/NumberText.h"

#include "platform/compat/BitCast.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace orbit {
namespace {

TEST(NumberTextTest, FloatsShowAsPlayersExpect) {
    struct Case {
        float value;
        const char* text;
    };
    // Values pair up around the rules: 1e14 is still written out in full while 1e15 turns to an
    // exponent, and 0.00001 stays plain where std::to_chars would give 1e-05. Negative zero loses
    // its sign, and the infinities and NaN have texts of their own.
    const Case cases[] = {
        {25.0f, "25"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {-3.0f, "-3"},
        {0.1f, "0.1"},
        {1.5f, "1.5"},
        {-0.25f, "-0.25"},
        {100000.0f, "100000"},
        {16777216.0f, "16777216"},
        {123456.789f, "123456.79"},
        {1e14f, "100000000000000"},
        {1e15f, "1e+15"},
        {1e20f, "1e+20"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {0.00001f, "0.00001"},
        {0.000123f, "0.000123"},
        {-2.5e-7f, "-2.5e-07"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText(c.value), c.text);
    }
}

TEST(NumberTextTest, DoublesUseDoublePrecision) {
    EXPECT_EQ(NumberText(25.0), "25");
    EXPECT_EQ(NumberText(0.1), "0.1");
    EXPECT_EQ(NumberText(1.0 / 3.0), "0.3333333333333333");
    // Widening keeps the float's rounding error, and as a double that error is significant. A
    // float overload chosen by mistake would print 0.1 here.
    EXPECT_EQ(NumberText(static_cast<double>(0.1f)), "0.10000000149011612");
    EXPECT_EQ(NumberText(123456789012.0), "123456789012");
    EXPECT_EQ(NumberText(1e100), "1e+100");
}

TEST(NumberTextTest, Integers) {
    EXPECT_EQ(NumberText(0), "0");
    EXPECT_EQ(NumberText(-42), "-42");
    EXPECT_EQ(NumberText(INT_MAX), "2147483647");
    EXPECT_EQ(NumberText(INT_MIN), "-2147483648");
}

TEST(NumberTextTest, WholeFloatsShowWithNoDecimals) {
    std::mt19937 random(7);
    // Up to 2^24 in size each whole number is exactly a float. Beyond that the cast could round n,
    // and the text would rightly differ from std::to_string(n).
    std::uniform_int_distribution<int> whole(-(1 << 24), 1 << 24);
    for (int i = 0; i < 2000; ++i) {
        const int n = whole(random);
        EXPECT_EQ(NumberText(static_cast<float>(n)), std::to_string(n));
    }
}

// Significant digits in a number's text: zeros that only place the point do not count.
int significantDigits(std::string_view text) {
    std::string digits;
    // The exponent's digits must not count. Without an e, find gives npos and substr takes the
    // whole text.
    for (const char c : text.substr(0, text.find('e'))) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    const auto first = digits.find_first_not_of('0');
    const auto last = digits.find_last_not_of('0');
    // 0.000123 leaves the digits 0000123, with the first nonzero at 4 and the last at 6, so the
    // count is 3. 100000 gives 1. A text of zeros alone gives 0.
    return first == std::string::npos ? 0 : static_cast<int>(last - first + 1);
}

// The fewest significant digits with which printf's rounding reads back as exactly `value`.
int fewestRoundTripDigits(float value) {
    // The loop has no upper bound. It ends for finite floats because nine significant digits are
    // enough to tell any float apart; a NaN never equals itself and would loop forever, so callers
    // must keep it out.
    for (int precision = 1;; ++precision) {
        char buffer[64];
        // The precision of %e counts the digits after the point, and one more stands before it,
        // hence precision - 1.
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) {
            return precision;
        }
    }
}

TEST(NumberTextTest, RandomFloatsReadBackExactlyWithTheFewestDigits) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        const float value = BitCast<float>(bits(random));
        // Random bits also give infinities and NaN, which have no digits to count. Zero is left
        // out because it has no significant digit, while the search would answer 1, and because -0
        // does not keep its sign.
        if (!std::isfinite(value) || value == 0.0f) {
            continue;
        }
        const std::string text = NumberText(value);
        const std::optional<float> back = ParseFloat(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(BitCast<std::uint32_t>(*back), BitCast<std::uint32_t>(value)) << text;
        EXPECT_EQ(significantDigits(text), fewestRoundTripDigits(value)) << text;
    }
}

TEST(NumberTextTest, ParseFloatAcceptsOnlyAWholeFiniteNumber) {
    struct Case {
        std::string_view text;
        std::optional<float> expected;
    };
    // Reading is stricter than strtof, which would skip the leading space, accept a plus sign,
    // hexadecimal, inf and nan, and stop quietly at trailing characters. 1e50 is well formed but
    // beyond the float range, so it is refused rather than turned into infinity.
    const Case cases[] = {
        {"25", 25.0f},          {"-3.5", -3.5f},        {"0.1", 0.1f},
        {"1e3", 1000.0f},       {"2.5E-2", 0.025f},     {".5", 0.5f},
        {"7.", 7.0f},           {"-0", 0.0f},           {"3.4028235e+38", std::numeric_limits<float>::max()},
        {"", std::nullopt},     {" 1", std::nullopt},   {"1 ", std::nullopt},
        {"+1", std::nullopt},   {"1,5", std::nullopt},  {"1.5x", std::nullopt},
        {"1e", std::nullopt},   {"--1", std::nullopt},  {"abc", std::nullopt},
        {"0x10", std::nullopt}, {"inf", std::nullopt},  {"-inf", std::nullopt},
        {"nan", std::nullopt},  {"1e50", std::nullopt},
    };
    for (const Case& c : cases) {
        // An empty optional differs from one holding 0, so a refusal cannot pass for a zero. The
        // comparison is by value, so the row for -0 does not check the sign.
        EXPECT_EQ(ParseFloat(c.text), c.expected) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace orbit
