// The text of numbers, held to one table on every build: the desktop build writes it with its standard
// library, the browser build with the compatibility layer, and both must give these exact characters,
// since they are what the player sees and what the saves hold. The table was written by the desktop
// build's std::to_chars; it holds the game's usual values, the ends of the float range, ties between the
// fixed and exponent forms, whole numbers past the float's exact integers, and random bit patterns.

#include "platform/NumberText.h"
#include "platform/compat/BitCast.h"
#include "platform/compat/FloatChars.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace orbit {
namespace {

// Raw bits name one exact value: no decimal literal has to be rounded on the way in, and -0 stays
// apart from 0. Bits must be the unsigned integer as wide as the number that checkRow casts it to.
template <typename Bits> struct Row {
    Bits bits;
    const char* shortest;   ///< std::to_chars(first, last, value)
    const char* scientific; ///< std::to_chars(first, last, value, std::chars_format::scientific)
};

// The middle column takes whichever of the fixed and exponent forms has fewer characters, and
// fixed on a tie. 1e+05 wins with five characters against the six of 100000, while 0.000123 and
// 1.23e-04 are both eight long, so 0.000123 stands. The fixed form writes a large whole number out
// exactly, as in 123456790528, though its shortest digits are only 12345679.
const Row<std::uint32_t> kFloats[] = {
    {0x3dcccccdu, "0.1", "1e-01"},
    {0x3e4ccccdu, "0.2", "2e-01"},
    {0x3e99999au, "0.3", "3e-01"},
    {0x3eaaaaabu, "0.33333334", "3.3333334e-01"},
    {0x3f2aaaabu, "0.6666667", "6.666667e-01"},
    {0x41c80000u, "25", "2.5e+01"},
    {0x3f000000u, "0.5", "5e-01"},
    {0x3fc00000u, "1.5", "1.5e+00"},
    {0x411cf5c3u, "9.81", "9.81e+00"},
    {0x41300000u, "11", "1.1e+01"},
    {0x3ca3d70au, "0.02", "2e-02"},
    {0x3c888889u, "0.016666668", "1.6666668e-02"},
    {0x40490fdbu, "3.1415927", "3.1415927e+00"},
    {0x47c35000u, "1e+05", "1e+05"},
    {0x47f12065u, "123456.79", "1.2345679e+05"},
    {0x4b189680u, "1e+07", "1e+07"},
    {0x4b800000u, "16777216", "1.6777216e+07"},
    {0x4b800000u, "16777216", "1.6777216e+07"},
    {0x4c000001u, "33554436", "3.3554436e+07"},
    {0x51e5f4c9u, "123456790528", "1.2345679e+11"},
    {0x56b5e621u, "1e+14", "1e+14"},
    {0x58635fa9u, "1e+15", "1e+15"},
    {0x58635fa8u, "9.999999e+14", "9.999999e+14"},
    {0x60ad78ecu, "1e+20", "1e+20"},
    {0x7f7fffffu, "3.4028235e+38", "3.4028235e+38"},
    {0x00800000u, "1.1754944e-38", "1.1754944e-38"},
    {0x00000001u, "1e-45", "1e-45"},
    {0x3727c5acu, "1e-05", "1e-05"},
    {0x3727c53eu, "9.9999e-06", "9.9999e-06"},
    {0x3900f990u, "0.000123", "1.23e-04"},
    {0xb48637bdu, "-2.5e-07", "-2.5e-07"},
    {0x15ae43fdu, "7.038531e-26", "7.038531e-26"},
    {0x50000026u, "8589973504", "8.589974e+09"},
    {0x3f800001u, "1.0000001", "1.0000001e+00"},
    {0x3f7fffffu, "0.99999994", "9.9999994e-01"},
    {0x4f800000u, "4294967296", "4.2949673e+09"},
    {0x402df854u, "2.7182817", "2.7182817e+00"},
    {0x66ff0c2fu, "6.022141e+23", "6.022141e+23"},
    {0x203ce508u, "1.6e-19", "1.6e-19"},
    {0x80000000u, "-0", "-0e+00"},
    {0x00000000u, "0", "0e+00"},
    {0xcd338309u, "-188231824", "-1.8823182e+08"},
    {0x43962eb3u, "300.36484", "3.0036484e+02"},
    {0xe7694b5du, "-1.1017016e+24", "-1.1017016e+24"},
    {0x67eb9f4bu, "2.2253891e+24", "2.2253891e+24"},
    {0xc7d9c3d8u, "-111495.69", "-1.1149569e+05"},
    {0x87e0783bu, "-3.377444e-34", "-3.377444e-34"},
    {0xdffe6b58u, "-3.6665687e+19", "-3.6665687e+19"},
    {0xdc4d04f8u, "-2.3083133e+17", "-2.3083133e+17"},
    {0x88a9befeu, "-1.021622e-33", "-1.021622e-33"},
    {0xbc9d7eacu, "-0.01922544", "-1.922544e-02"},
    {0x1c26a233u, "5.513443e-22", "5.513443e-22"},
    {0xa38b0925u, "-1.5074283e-17", "-1.5074283e-17"},
    {0xd77e40e0u, "-2.7955459e+14", "-2.7955459e+14"},
    {0x1fd8b50bu, "9.177907e-20", "9.177907e-20"},
    {0x3b3ad373u, "0.0028507381", "2.8507381e-03"},
    {0x579423a1u, "3.257615e+14", "3.257615e+14"},
    {0xd89715b7u, "-1.3289562e+15", "-1.3289562e+15"},
    {0x0d3014dbu, "5.425929e-31", "5.425929e-31"},
    {0xdca68babu, "-3.750273e+17", "-3.750273e+17"},
    {0xfa9a53d1u, "-4.0065686e+35", "-4.0065686e+35"},
    {0x5f257142u, "1.1921382e+19", "1.1921382e+19"},
    {0xdacb8d1eu, "-2.864729e+16", "-2.864729e+16"},
    {0xe434bdfbu, "-1.3336414e+22", "-1.3336414e+22"},
    {0xc71a8558u, "-39557.344", "-3.9557344e+04"},
};

// The same rules at double width. The third row is the float 0.1 widened to a double: it is no
// longer the double nearest to 0.1, so it takes 17 digits to tell it apart, where the first row
// takes one.
const Row<std::uint64_t> kDoubles[] = {
    {0x3fb999999999999aull, "0.1", "1e-01"},
    {0x3fd5555555555555ull, "0.3333333333333333", "3.333333333333333e-01"},
    {0x3fb99999a0000000ull, "0.10000000149011612", "1.0000000149011612e-01"},
    {0x4039000000000000ull, "25", "2.5e+01"},
    {0x423cbe991a140000ull, "123456789012", "1.23456789012e+11"},
    {0x54b249ad2594c37dull, "1e+100", "1e+100"},
    {0x0000000000000001ull, "5e-324", "5e-324"},
    {0x7fefffffffffffffull, "1.7976931348623157e+308", "1.7976931348623157e+308"},
    {0x3fe5555555555555ull, "0.6666666666666666", "6.666666666666666e-01"},
    {0x444b1ae4d6e2ef50ull, "1e+21", "1e+21"},
    {0x4480f0cf064dd592ull, "1e+22", "1e+22"},
    {0x44b52d02c7e14af6ull, "1e+23", "1e+23"},
    {0x437b69b4ba630f35ull, "123456789012345680", "1.2345678901234568e+17"},
    {0x4340000000000000ull, "9007199254740992", "9.007199254740992e+15"},
    {0x3fd3333333333333ull, "0.3", "3e-01"},
    {0x3ee4f8b588e368f1ull, "1e-05", "1e-05"},
    {0x3e7ad7f29abcaf48ull, "1e-07", "1e-07"},
};

// The longest text in the tables has 23 characters, so 64 leave room to spare. The converter
// writes no terminating nul, so the string is built from the start of the buffer up to the
// returned end pointer.
template <typename T> std::string textOf(T value, FloatForm form) {
    char buffer[64];
    const std::to_chars_result result = FloatToChars(buffer, buffer + sizeof buffer, value, form);
    EXPECT_EQ(result.ec, std::errc{});
    return {buffer, result.ptr};
}

// Checks one row both ways: value to text in both forms, then each text back to a value. The
// caller names T, since the row tells only how wide its bits are; Bits is deduced from the row.
template <typename T, typename Bits> void checkRow(const Row<Bits>& row) {
    const T value = BitCast<T>(row.bits);
    EXPECT_EQ(textOf(value, FloatForm::Shortest), row.shortest);
    EXPECT_EQ(textOf(value, FloatForm::Scientific), row.scientific);
    // Both texts are read back because their digits can differ: 8589973504 and 8.589974e+09 have
    // to land on the same float.
    for (const std::string& text : {std::string(row.shortest), std::string(row.scientific)}) {
        T back{};
        const std::from_chars_result read = FloatFromChars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(read.ec, std::errc{}) << text;
        // Reading stops at the first character that cannot belong to the number and still reports
        // success, so only the end pointer shows that the whole text was used.
        EXPECT_EQ(read.ptr, text.data() + text.size()) << text;
        // Bits are compared, not values: -0 read back as 0 would pass an == comparison and lose
        // its sign unnoticed.
        EXPECT_EQ(BitCast<Bits>(back), row.bits) << text;
    }
}

TEST(NumberTextTable, FloatsWriteAndReadBackAsTheTableSays) {
    for (const Row<std::uint32_t>& row : kFloats) {
        // The trace puts the row's text into each failure below, which would otherwise show only a
        // line inside checkRow that all rows share.
        SCOPED_TRACE(row.shortest);
        checkRow<float>(row);
    }
}

TEST(NumberTextTable, DoublesWriteAndReadBackAsTheTableSays) {
    for (const Row<std::uint64_t>& row : kDoubles) {
        SCOPED_TRACE(row.shortest);
        checkRow<double>(row);
    }
}

TEST(NumberTextTable, ATooSmallBufferIsRefused) {
    char buffer[4];
    // A third of 0.1f needs about eight digits in either form, so four characters cannot hold it.
    // The refusal has to arrive as an error code, not as a cut-off number.
    EXPECT_EQ(FloatToChars(buffer, buffer + sizeof buffer, 0.1f / 3.0f).ec, std::errc::value_too_large);
}

// NumberText has a layout of its own, so its text is not compared with the table's columns. What
// must hold for each row is that ParseFloat gets the same float back; three texts are then checked
// letter by letter.
TEST(NumberTextTable, PlayersSeeTheSameTextOnEveryBuild) {
    for (const Row<std::uint32_t>& row : kFloats) {
        const float value = BitCast<float>(row.bits);
        // NumberText places the shortest digits itself; they are the scientific form's digits.
        const std::string text = NumberText(value);
        const std::optional<float> back = ParseFloat(text);
        ASSERT_TRUE(back.has_value()) << text;
        // NumberText writes negative zero as plain 0, so that row comes back as positive zero.
        // Both zeros equal 0.0f, so the conditional turns either one into +0 before the bits are
        // compared; other values go through unchanged.
        EXPECT_EQ(BitCast<std::uint32_t>(*back), BitCast<std::uint32_t>(value == 0.0f ? 0.0f : value))
            << text;
    }
    // The table's fixed form of these bits is 123456790528. NumberText fills up with zeros after
    // the shortest digits 12345679 instead. Neighbouring floats are 8192 apart here, so being 528
    // off still reads back as the same float.
    EXPECT_EQ(NumberText(BitCast<float>(0x51e5f4c9u)), "123456790000");
    EXPECT_EQ(NumberText(BitCast<float>(0x3dcccccdu)), "0.1");
    EXPECT_EQ(NumberText(BitCast<float>(0x3c888889u)), "0.016666668");
}

} // namespace
} // namespace orbit
