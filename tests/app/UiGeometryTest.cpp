/*
 * Checks the triangles that images and plain quads are turned into, without drawing them. The fill
 * cases call appendImage and then ask covers whether sample points lie in one of the triangles, so
 * they do not depend on how the shape is cut up. The later tests look at the vertices themselves,
 * for picture coordinates, colour and rectangles without area. Rectangles have y growing upwards,
 * while v grows downwards.
 */
#include "app/client/UiGeometry.h"

#include <gtest/gtest.h>

namespace orbit::client {
namespace {

constexpr Rect kRect{0, 0, 100, 200};

// Compares on which side of the three edges the point lies; mixed signs mean outside, so either
// winding works and a point on an edge counts as inside. A NaN corner spoils two of the signs, so
// they cannot be mixed and the triangle covers every point, which the hidden points of the NaN
// case would catch.
bool inTriangle(float px, float py, const TexturedVertex& a, const TexturedVertex& b,
                const TexturedVertex& c) {
    auto side = [&](const TexturedVertex& p, const TexturedVertex& q) {
        return (q.x - p.x) * (py - p.y) - (q.y - p.y) * (px - p.x);
    };
    const float d1 = side(a, b);
    const float d2 = side(b, c);
    const float d3 = side(c, a);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

bool covers(const std::vector<TexturedVertex>& triangles, float x, float y) {
    // Adding to i instead of subtracting from size() keeps an empty list from wrapping around to a
    // huge unsigned bound.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        if (inTriangle(x, y, triangles[i], triangles[i + 1], triangles[i + 2])) {
            return true;
        }
    }
    return false;
}

struct FillCase {
    const char* name;
    FillMethod method;
    // Share to show, from 0 to 1; FillMethod::None ignores it, so its case passes 0.3 and still
    // expects the far corners drawn.
    float amount;
    std::vector<std::pair<float, float>> shown;
    std::vector<std::pair<float, float>> hidden;
};

void PrintTo(const FillCase& c, std::ostream* out) {
    *out << c.name;
}

class ImageFill : public ::testing::TestWithParam<FillCase> {};

// Radial fills turn clockwise about the centre, starting at the top: 0.25 shows the upper right
// quadrant, 0.5 adds the lower right and 0.75 the lower left. At 0.125, (60, 190) near the top is
// drawn but (95, 110) near the right edge is not. A NaN amount draws nothing.
TEST_P(ImageFill, ShowsOnlyTheFilledPart) {
    std::vector<TexturedVertex> triangles;
    appendImage(triangles, kRect, GetParam().method, GetParam().amount, Color::White());
    EXPECT_EQ(triangles.size() % 3, 0u);
    for (const auto& [x, y] : GetParam().shown) {
        EXPECT_TRUE(covers(triangles, x, y)) << "(" << x << ", " << y << ") should be drawn";
    }
    for (const auto& [x, y] : GetParam().hidden) {
        EXPECT_FALSE(covers(triangles, x, y)) << "(" << x << ", " << y << ") should stay empty";
    }
}

// Sample points: the four quadrants of the 100 x 200 rectangle (upper right is (75, 150) ...).
INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFill,
    ::testing::Values(
        FillCase{"none", FillMethod::None, 0.3f, {{1, 1}, {99, 199}, {50, 100}}, {}},
        FillCase{
            "horizontal quarter", FillMethod::Horizontal, 0.25f, {{5, 5}, {24, 195}}, {{26, 100}, {90, 100}}},
        FillCase{"horizontal empty", FillMethod::Horizontal, 0.0f, {}, {{1, 1}, {50, 100}}},
        FillCase{"radial quarter",
                 FillMethod::Radial360,
                 0.25f,
                 {{75, 150}, {99, 199}},
                 {{25, 150}, {75, 50}, {25, 50}}},
        FillCase{"radial half",
                 FillMethod::Radial360,
                 0.5f,
                 {{75, 150}, {75, 50}, {99, 1}},
                 {{25, 150}, {25, 50}}},
        FillCase{"radial three quarters",
                 FillMethod::Radial360,
                 0.75f,
                 {{75, 150}, {75, 50}, {25, 50}},
                 {{25, 150}, {1, 199}}},
        FillCase{"radial eighth", FillMethod::Radial360, 0.125f, {{60, 190}}, {{95, 110}, {40, 190}}},
        FillCase{"radial full", FillMethod::Radial360, 1.0f, {{1, 1}, {1, 199}, {99, 199}, {99, 1}}, {}},
        FillCase{"radial nan",
                 FillMethod::Radial360,
                 std::numeric_limits<float>::quiet_NaN(),
                 {},
                 {{75, 150}, {25, 50}}}));

TEST(ImageGeometry, PictureCoordinatesFollowTheShownPartWithTheTopRowAtVZero) {
    std::vector<TexturedVertex> quad;
    appendQuad(quad, kRect, Color::Red());
    ASSERT_EQ(quad.size(), 6u);
    for (const TexturedVertex& v : quad) {
        EXPECT_FLOAT_EQ(v.u, v.x / 100.0f);
        // The top edge, y = 200, gives v = 0 and the bottom edge gives v = 1.
        EXPECT_FLOAT_EQ(v.v, 1.0f - v.y / 200.0f);
        EXPECT_EQ(v.color, Color::Red());
    }
    std::vector<TexturedVertex> half;
    appendImage(half, kRect, FillMethod::Horizontal, 0.5f, Color::White());
    float largestU = 0;
    for (const TexturedVertex& v : half) {
        largestU = std::max(largestU, v.u);
    }
    EXPECT_FLOAT_EQ(largestU, 0.5f) << "a half fill cuts the picture, it does not squeeze it";
    std::vector<TexturedVertex> pie;
    appendImage(pie, kRect, FillMethod::Radial360, 0.3f, Color::White());
    // A pie's first vertex is the centre of the rectangle, (50, 100), hence 0.5 for both
    // coordinates.
    EXPECT_FLOAT_EQ(pie[0].u, 0.5f);
    EXPECT_FLOAT_EQ(pie[0].v, 0.5f);
}

// Both calls add to the same list, so a single vertex from the zero width or the negative height
// is enough to fail.
TEST(ImageGeometry, AnEmptyRectangleDrawsNothing) {
    std::vector<TexturedVertex> triangles;
    appendImage(triangles, Rect{10, 10, 0, 50}, FillMethod::None, 1.0f, Color::White());
    appendImage(triangles, Rect{10, 10, 50, -5}, FillMethod::Radial360, 0.5f, Color::White());
    EXPECT_TRUE(triangles.empty());
}

} // namespace
} // namespace orbit::client
