// The compatibility layer's own float text and parsing, which the browser build uses in place of the
// standard library's, held against the standard library's on this build: any character of difference
// would show the player another number, or read a save differently, in the browser.

#include "platform/compat/FloatCharsFill.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace orbit {
namespace {

// The overload without a format picks the shorter of plain and scientific notation, and plain on a
// tie. to_chars writes no terminating zero, so the string is built from the range up to r.ptr.
template <typename T> std::string standardText(T value, FloatForm form) {
    char buffer[400];
    const std::to_chars_result r =
        form == FloatForm::Scientific
            ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
            : std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, r.ptr};
}

// The error is checked with EXPECT because ASSERT returns without a value and so cannot be used in
// a function that returns a string.
template <typename T> std::string fillText(T value, FloatForm form) {
    char buffer[400];
    const std::to_chars_result r = fill::FloatToChars(buffer, buffer + sizeof buffer, value, form);
    EXPECT_EQ(r.ec, std::errc{});
    return {buffer, r.ptr};
}

// Takes the bit pattern so that callers can reach every value, NaNs and infinities included; Bits
// must be as wide as T for the bit_cast. A failed ASSERT leaves only this function, so the
// caller's loop goes on with its next value.
template <typename T, typename Bits> void expectSameText(Bits bits) {
    const T value = std::bit_cast<T>(bits);
    for (const FloatForm form : {FloatForm::Shortest, FloatForm::Scientific}) {
        ASSERT_EQ(fillText(value, form), standardText(value, form))
            << "bits 0x" << std::hex << bits << (form == FloatForm::Scientific ? " scientific" : " shortest");
    }
}

TEST(FloatCharsFill, WritesFloatsAsTheStandardLibraryDoes) {
    // A fixed seed repeats the same values from run to run with the same library. The
    // distribution's default range covers every 32-bit pattern, so subnormals, infinities and NaNs
    // can come up too.
    std::mt19937 random(20270103);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 200000; ++i) {
        expectSameText<float>(bits(random));
    }
    // Whole numbers around the float's last exact integers and powers of ten, where the two forms tie.
    for (std::uint32_t b = 0x4b7ffff0u; b < 0x4b800010u; ++b) {
        // The patterns run from 16777200 to 16777246. Up to 2^24 = 16777216 neighbouring floats
        // are 1 apart, above it 2.
        expectSameText<float>(b);
    }
    // Repeated multiplication rounds, so power can drift off the float nearest to the power of
    // ten. The three neighbours on each side are tested as well.
    for (float power = 1e-12f; power < 1e30f; power *= 10.0f) {
        const std::uint32_t b = std::bit_cast<std::uint32_t>(power);
        for (std::uint32_t near = b - 3; near <= b + 3; ++near) {
            expectSameText<float>(near);
        }
    }
    // Both zeros, the smallest subnormal, the largest finite float, the smallest normal one and
    // both infinities: edges that random patterns would rarely hit.
    for (const std::uint32_t b : {0u, 0x80000000u, 1u, 0x7f7fffffu, 0x00800000u, 0x7f800000u, 0xff800000u}) {
        expectSameText<float>(b);
    }
}

TEST(FloatCharsFill, WritesDoublesAsTheStandardLibraryDoes) {
    std::mt19937_64 random(20270104);
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 100000; ++i) {
        expectSameText<double>(bits(random));
    }
    for (double power = 1e-20; power < 1e40; power *= 10.0) {
        const std::uint64_t b = std::bit_cast<std::uint64_t>(power);
        for (std::uint64_t near = b - 2; near <= b + 2; ++near) {
            expectSameText<double>(near);
        }
    }
}

TEST(FloatCharsFill, ReadsTextAsTheStandardLibraryDoes) {
    const std::string_view texts[] = {
        "0.1",
        "-3.5",
        "1e3",
        "2.5E-2",
        ".5",
        "7.",
        "-0",
        "3.4028235e+38",
        "1e50",
        "-1e50",
        "1e-50",
        "1e-45",
        "7e-46",
        "inf",
        "-inf",
        "nan",
        "-nan",
        "infinity",
        "",
        " 1",
        "+1",
        "1e",
        "1e+",
        "--1",
        "abc",
        "0x10",
        "1.5x",
        "00012.50",
        "1e-310",
        "2.4703282292062327e-324",
        "1.7976931348623159e308",
        "123456789012345678901234567890",
    };
    for (const std::string_view text : texts) {
        // from_chars leaves its output untouched when it fails. Starting both values at 42 shows
        // whether the fill does the same: after "abc" both must still hold 42.
        float standardFloat = 42.0f;
        float fillFloat = 42.0f;
        const auto s = std::from_chars(text.data(), text.data() + text.size(), standardFloat);
        const auto f = fill::FloatFromChars(text.data(), text.data() + text.size(), fillFloat);
        EXPECT_EQ(f.ec, s.ec) << '"' << text << "\" as float";
        // The end pointer tells how much was read: "1.5x" stops at the x, and "1e" stops after the
        // 1 because no exponent digits follow.
        EXPECT_EQ(f.ptr, s.ptr) << '"' << text << "\" as float";
        // Compared as bits because == would take -0 for 0 and would fail for two equal NaNs.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(fillFloat), std::bit_cast<std::uint32_t>(standardFloat))
            << '"' << text << "\" as float";
        // Doubles need their own pass because the range differs: "1e50" is too large for a float
        // but an ordinary double.
        double standardDouble = 42.0;
        double fillDouble = 42.0;
        const auto sd = std::from_chars(text.data(), text.data() + text.size(), standardDouble);
        const auto fd = fill::FloatFromChars(text.data(), text.data() + text.size(), fillDouble);
        EXPECT_EQ(fd.ec, sd.ec) << '"' << text << "\" as double";
        EXPECT_EQ(fd.ptr, sd.ptr) << '"' << text << "\" as double";
        EXPECT_EQ(std::bit_cast<std::uint64_t>(fillDouble), std::bit_cast<std::uint64_t>(standardDouble))
            << '"' << text << "\" as double";
    }
}

} // namespace
} // namespace orbit
