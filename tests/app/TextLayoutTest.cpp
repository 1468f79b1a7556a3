/*
 * Checks how text is broken into lines, placed in a box and shortened to a width. Both layoutText
 * and fitLinesWithEllipsis take the measuring function as an argument, so the tests pass in fixed
 * widths of ten pixels a character and need no font. Expected positions are the lower left corner
 * of a line, with y growing upwards.
 */
#include "app/client/TextLayout.h"

#include <gtest/gtest.h>
#include <string>

namespace orbit::client {
namespace {

/// Every character is 10 pixels wide.
float tenPerCharacter(std::string_view line) {
    return static_cast<float>(line.size()) * 10.0f;
}

constexpr Rect kBox{100, 200, 300, 100};

// Centring halves the free space: x is 100 + (300 - 20) / 2 = 240 and y is 200 + (100 - 20) / 2 =
// 240. Right is 400 - 20 = 380 and upper is 300 - 20 = 280.
struct AlignCase {
    TextAnchor alignment;
    float x; ///< of the one line "ab" (20 px wide, 20 px tall)
    float y;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AlignCase to name the anchor in failure output.
void PrintTo(const AlignCase& c, std::ostream* out) {
    *out << textAnchorName(c.alignment);
}

class TextAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignment, PlacesTheLineInsideTheBox) {
    const TextBlock block = layoutText("ab", kBox, GetParam().alignment, 20, 25, tenPerCharacter);
    ASSERT_EQ(block.lines.size(), 1u);
    EXPECT_FLOAT_EQ(block.lines[0].x, GetParam().x);
    EXPECT_FLOAT_EQ(block.lines[0].y, GetParam().y);
    // A single line takes up its size of 20; the advance of 25 counts only between lines.
    EXPECT_FLOAT_EQ(block.height, 20.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryAnchor, TextAlignment,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 100, 280},
                                           AlignCase{TextAnchor::UpperCenter, 240, 280},
                                           AlignCase{TextAnchor::UpperRight, 380, 280},
                                           AlignCase{TextAnchor::MiddleLeft, 100, 240},
                                           AlignCase{TextAnchor::MiddleCenter, 240, 240},
                                           AlignCase{TextAnchor::MiddleRight, 380, 240},
                                           AlignCase{TextAnchor::LowerLeft, 100, 200},
                                           AlignCase{TextAnchor::LowerCenter, 240, 200},
                                           AlignCase{TextAnchor::LowerRight, 380, 200}));

TEST(TextLayout, LinesBreakOnlyAtNewlinesAndAlignOneByOne) {
    const TextBlock block = layoutText("abc\nd\n", kBox, TextAnchor::LowerCenter, 20, 25, tenPerCharacter);
    ASSERT_EQ(block.lines.size(), 3u);
    EXPECT_EQ(block.lines[0].text, "abc");
    EXPECT_EQ(block.lines[1].text, "d");
    EXPECT_EQ(block.lines[2].text, "") << "a trailing newline starts an empty last line";
    // Two advances and one line size: 2 * 25 + 20 = 70.
    EXPECT_FLOAT_EQ(block.height, 70.0f);
    // The block sits on the bottom edge; baselines step down by the advance.
    EXPECT_FLOAT_EQ(block.lines[2].y, 200.0f);
    EXPECT_FLOAT_EQ(block.lines[1].y, 225.0f);
    EXPECT_FLOAT_EQ(block.lines[0].y, 250.0f);
    // Each line is centred by its own width: 100 + (300 - 30) / 2 = 235, then 245 for 10 pixels
    // and 250 for the empty line.
    EXPECT_FLOAT_EQ(block.lines[0].x, 235.0f);
    EXPECT_FLOAT_EQ(block.lines[1].x, 245.0f);
    EXPECT_FLOAT_EQ(block.lines[2].x, 250.0f);
}

TEST(TextLayout, LineCornersLandOnWholePixels) {
    const TextBlock block = layoutText("abc", Rect{10.4f, 20.6f, 33.3f, 41.1f}, TextAnchor::MiddleCenter, 17,
                                       17, tenPerCharacter);
    // 10.4 + (33.3 - 30) / 2 = 12.05 becomes 12 and 20.6 + (41.1 - 17) / 2 = 32.65 becomes 33, so
    // corners are rounded to the nearest pixel, not cut off.
    EXPECT_FLOAT_EQ(block.lines[0].x, 12.0f);
    EXPECT_FLOAT_EQ(block.lines[0].y, 33.0f);
}

TEST(TextLayout, TallerTextThanItsBoxOverflowsEvenlyWhenCentred) {
    const TextBlock block =
        layoutText("a\nb\nc", Rect{0, 0, 100, 20}, TextAnchor::MiddleLeft, 20, 20, tenPerCharacter);
    // 60 pixels of text in a box of 20 put the block's bottom at (20 - 60) / 2 = -20 and its top
    // at 40, so it sticks out by 20 on either side.
    EXPECT_FLOAT_EQ(block.lines.front().y, 20.0f);
    EXPECT_FLOAT_EQ(block.lines.back().y, -20.0f);
}

/// Ten pixels per character, the ellipsis (three bytes) counted as one character.
float tenPerGlyph(std::string_view line) {
    float width = 0;
    for (const char c : line) {
        // UTF-8 continuation bytes have the top bits 10 and add nothing, so a character counts
        // once, by its first byte.
        width += (static_cast<unsigned char>(c) & 0xC0U) == 0x80U ? 0.0f : 10.0f;
    }
    return width;
}

struct EllipsisCase {
    const char* name;
    std::string text;
    float maxWidth;
    std::string fitted;
};

void PrintTo(const EllipsisCase& c, std::ostream* out) {
    *out << c.name;
}

class Ellipsis : public ::testing::TestWithParam<EllipsisCase> {};

// The ellipsis takes 10 of the width: "1. Annabel" at 90 has 80 left and keeps eight characters,
// "1. Annab". "1. Ann Lee" at 80 keeps seven, the last of them a space, which is dropped as well.
TEST_P(Ellipsis, LongLinesAreCutToFitAndEndInAnEllipsis) {
    const EllipsisCase& c = GetParam();
    const std::string fitted = fitLinesWithEllipsis(c.text, c.maxWidth, tenPerGlyph);
    EXPECT_EQ(fitted, c.fitted);
    for (const std::string_view line : splitLines(fitted)) {
        EXPECT_LE(tenPerGlyph(line), c.maxWidth) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Ellipsis,
    ::testing::Values(EllipsisCase{"exactly_fits", "1. Ann", 60, "1. Ann"},
                      EllipsisCase{"one_too_many", "1. Annabel", 90, "1. Annab\xE2\x80\xA6"},
                      EllipsisCase{"space_before_the_cut_dropped", "1. Ann Lee", 80, "1. Ann\xE2\x80\xA6"},
                      EllipsisCase{"multi_byte_characters_kept_whole", "1. J\xC3\xB6rg\xC3\xA4n", 70,
                                   "1. J\xC3\xB6r\xE2\x80\xA6"},
                      EllipsisCase{"each_line_on_its_own", "1. Ann\n2. Bartholomew\n", 80,
                                   "1. Ann\n2. Bart\xE2\x80\xA6\n"},
                      EllipsisCase{"room_for_the_ellipsis_only", "Ann", 10, "\xE2\x80\xA6"}));

} // namespace
} // namespace orbit::client
