// Pictures that would show a broken look: the eight rockets drawn white on black at the shop's pose, each
// in its own cell of one picture, must each have a silhouette of their own; a planet at the shops' size
// must have a round edge, not a polygon; a phone's GL ES context must draw the same picture as the
// desktop's core context; and lit surfaces pass through the tone map while unlit ones keep their colour.

#include "GameShot.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

constexpr int kColumns = 2;
constexpr int kRows = 4;
constexpr const char* kRockets[] = {"Default",      "Stinger", "Soyuz",          "Shuttle",
                                    "SpaceStation", "Apollo",  "ShuttleBooster", "MoonLander"};

bool lit(Rgb c) {
    return c.r + c.g + c.b > 3 * 128;
}

/// Which pixels of one cell of the picture the model covers, row by row.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<bool> covered;

    int area() const { return static_cast<int>(std::count(covered.begin(), covered.end(), true)); }
};

Mask cellMask(const Picture& picture, int cell) {
    Mask mask;
    mask.width = picture.width / kColumns;
    mask.height = picture.height / kRows;
    const int left = (cell % kColumns) * mask.width;
    const int top = (cell / kColumns) * mask.height;
    for (int row = 0; row < mask.height; ++row) {
        for (int column = 0; column < mask.width; ++column) {
            mask.covered.push_back(lit(picture.at(left + column, top + row)));
        }
    }
    return mask;
}

/// Shared pixels over pixels covered by either: 1 for the same silhouette.
float overlap(const Mask& a, const Mask& b) {
    int both = 0;
    int either = 0;
    for (std::size_t i = 0; i < a.covered.size(); ++i) {
        both += a.covered[i] && b.covered[i] ? 1 : 0;
        either += a.covered[i] || b.covered[i] ? 1 : 0;
    }
    return either > 0 ? static_cast<float>(both) / static_cast<float>(either) : 1.0f;
}

class ArtShot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!canTakePictures()) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        appTestData(dir.path());
    }
    Result<Picture> shot(const char* scene, bool gles = false, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args{
            "--data", dir.path().string(), "--scene", scene, "--frames", "2", "--size", "540x960"};
        args.insert(args.end(), extra.begin(), extra.end());
        if (gles) {
            args.push_back("--gles");
        }
        return takePicture(args);
    }
    TempDir dir;
};

TEST_F(ArtShot, EachRocketHasASilhouetteOfItsOwnAndBothContextsDrawTheSame) {
    const Result<Picture> core = shot("RocketCheck");
    ASSERT_TRUE(core.ok()) << core.error();
    std::vector<Mask> masks;
    for (int i = 0; i < kColumns * kRows; ++i) {
        masks.push_back(cellMask(core.value(), i));
        EXPECT_GT(masks.back().area(), 2000) << kRockets[i] << " is missing or tiny";
    }
    for (std::size_t a = 0; a < masks.size(); ++a) {
        for (std::size_t b = a + 1; b < masks.size(); ++b) {
            EXPECT_LT(overlap(masks[a], masks[b]), 0.75f)
                << kRockets[a] << " and " << kRockets[b] << " look alike from the shop";
        }
    }

    const Result<Picture> es = shot("RocketCheck", true);
    ASSERT_TRUE(es.ok()) << es.error();
    int differing = 0;
    const Picture& p = core.value();
    for (int row = 0; row < p.height; ++row) {
        for (int column = 0; column < p.width; ++column) {
            const Rgb c = p.at(column, row);
            const Rgb e = es.value().at(column, row);
            differing +=
                std::max({std::abs(c.r - e.r), std::abs(c.g - e.g), std::abs(c.b - e.b)}) > 24 ? 1 : 0;
        }
    }
    EXPECT_LT(differing, p.width * p.height / 500) << "GL ES draws another picture than GL core";
}

TEST_F(ArtShot, APlanetAtTheShopsSizeHasARoundEdge) {
    const Result<Picture> picture = shot("PlanetCheck");
    ASSERT_TRUE(picture.ok()) << picture.error();
    const Picture& p = picture.value();
    double sumX = 0;
    double sumY = 0;
    int count = 0;
    for (int row = 0; row < p.height; ++row) {
        for (int column = 0; column < p.width; ++column) {
            if (lit(p.at(column, row))) {
                sumX += column;
                sumY += row;
                ++count;
            }
        }
    }
    ASSERT_GT(count, 10000) << "no planet drawn";
    const double cx = sumX / count;
    const double cy = sumY / count;
    // The edge along rays from the centre, to a tenth of a pixel.
    std::vector<double> radii;
    for (int step = 0; step < 360; ++step) {
        const double angle = step * 3.14159265358979 / 180.0;
        double r = 0;
        while (r < 400) {
            const int column = static_cast<int>(std::lround(cx + std::cos(angle) * (r + 0.1)));
            const int row = static_cast<int>(std::lround(cy + std::sin(angle) * (r + 0.1)));
            if (column < 0 || row < 0 || column >= p.width || row >= p.height || !lit(p.at(column, row))) {
                break;
            }
            r += 0.1;
        }
        radii.push_back(r);
    }
    const auto [smallest, largest] = std::minmax_element(radii.begin(), radii.end());
    EXPECT_GT(*smallest, 150.0) << "the planet is not drawn at the shops' size";
    EXPECT_LT(*largest - *smallest, 2.0)
        << "the edge shows facets: radius " << *smallest << " to " << *largest;
}

TEST_F(ArtShot, LitLightRollsOffThroughTheToneMapWhileUnlitColoursStayAsWritten) {
    // The tone map alone: the bloom would add the cubes' own halo onto them.
    const Result<Picture> picture = shot("ToneCheck", false, {"--effects", "no-bloom"});
    ASSERT_TRUE(picture.ok()) << picture.error();
    const Picture& p = picture.value();
    // The three cubes stand one above the other in the middle of the view, 3 m apart at 10 m.
    const float metre =
        static_cast<float>(p.height) / (2.0f * 10.0f * std::tan(30.0f * 3.14159265f / 180.0f));
    const auto cube = [&](float y) {
        return p.atScreenPoint(
            {static_cast<float>(p.width) / 2, static_cast<float>(p.height) / 2 + y * metre});
    };
    const Rgb flat = cube(3);
    const Rgb dim = cube(0);
    const Rgb bright = cube(-3);

    EXPECT_NEAR(flat.r, 51, 2) << flat;
    EXPECT_NEAR(flat.g, 153, 2) << flat;
    EXPECT_NEAR(flat.b, 230, 2) << flat;
    // Glow written as 0.5 and 1 of full: decoded, tone-mapped and encoded, the brighter one stops short of
    // white, and both stay grey.
    EXPECT_GT(dim.r, 130) << dim;
    EXPECT_LT(dim.r, 200) << dim;
    EXPECT_GT(bright.r, dim.r + 30) << bright;
    EXPECT_LT(bright.r, 250) << "full glow clips instead of rolling off: " << bright;
    EXPECT_EQ(dim.r, dim.b) << dim;
    EXPECT_EQ(bright.r, bright.g) << bright;
}

} // namespace
} // namespace orbit::test
