#include "app/desktop/TextLayout.h"

#include <gtest/gtest.h>
#include <string>

namespace orbit::desktop {
namespace {

/// Every character is 10 pixels wide.
float tenPerCharacter(std::string_view line) {
    return static_cast<float>(line.size()) * 10.0f;
}

constexpr Rect kBox{100, 200, 300, 100};

struct AlignCase {
    TextAnchor alignment;
    float x; ///< of the one line "ab" (20 px wide, 20 px tall)
    float y;
};

void PrintTo(const AlignCase& c, std::ostream* out) {
    *out << textAnchorName(c.alignment);
}

class TextAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignment, PlacesTheLineInsideTheBox) {
    const TextBlock block = layoutText("ab", kBox, GetParam().alignment, 20, 25, tenPerCharacter);
    ASSERT_EQ(block.lines.size(), 1u);
    EXPECT_FLOAT_EQ(block.lines[0].x, GetParam().x);
    EXPECT_FLOAT_EQ(block.lines[0].y, GetParam().y);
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
    EXPECT_FLOAT_EQ(block.height, 70.0f);
    // The block sits on the bottom edge; baselines step down by the advance.
    EXPECT_FLOAT_EQ(block.lines[2].y, 200.0f);
    EXPECT_FLOAT_EQ(block.lines[1].y, 225.0f);
    EXPECT_FLOAT_EQ(block.lines[0].y, 250.0f);
    EXPECT_FLOAT_EQ(block.lines[0].x, 235.0f);
    EXPECT_FLOAT_EQ(block.lines[1].x, 245.0f);
    EXPECT_FLOAT_EQ(block.lines[2].x, 250.0f);
}

TEST(TextLayout, LineCornersLandOnWholePixels) {
    const TextBlock block = layoutText("abc", Rect{10.4f, 20.6f, 33.3f, 41.1f}, TextAnchor::MiddleCenter, 17,
                                       17, tenPerCharacter);
    EXPECT_FLOAT_EQ(block.lines[0].x, 12.0f);
    EXPECT_FLOAT_EQ(block.lines[0].y, 33.0f);
}

TEST(TextLayout, TallerTextThanItsBoxOverflowsEvenlyWhenCentred) {
    const TextBlock block =
        layoutText("a\nb\nc", Rect{0, 0, 100, 20}, TextAnchor::MiddleLeft, 20, 20, tenPerCharacter);
    EXPECT_FLOAT_EQ(block.lines.front().y, 20.0f);
    EXPECT_FLOAT_EQ(block.lines.back().y, -20.0f);
}

} // namespace
} // namespace orbit::desktop
