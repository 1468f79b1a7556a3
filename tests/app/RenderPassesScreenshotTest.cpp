// Pictures of the passes that sit round the scene's own drawing: the bloom round what glows (and nothing
// else), a planet's rings with their gaps and the planet's shadow, the chosen planet hanging in the run's
// view behind the track, and the settings' line when the effects have been turned down for speed.

#include "GameShot.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;

int brightness(Rgb c) {
    return std::max({c.r, c.g, c.b});
}

/// A pinhole camera as the fixtures place it: at `eye`, pitched down by `pitch` degrees, 60 degrees high.
struct View {
    Vector3 eye;
    float pitch = 0;
    int width = 540;
    int height = 960;

    /// The engine screen point (origin bottom-left) of a world point.
    Vector2 toScreen(Vector3 p) const {
        const float s = std::sin(pitch * kDegrees);
        const float c = std::cos(pitch * kDegrees);
        const Vector3 d = p - eye;
        const float forward = -d.y * s + d.z * c;
        const float up = d.y * c + d.z * s;
        const float scale = static_cast<float>(height) / 2.0f / std::tan(30.0f * kDegrees) / forward;
        return {static_cast<float>(width) / 2.0f + d.x * scale,
                static_cast<float>(height) / 2.0f + up * scale};
    }
};

class RenderPassesShot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!canTakePictures()) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        appTestData(dir.path());
    }
    Result<Picture> fixture(const char* scene, std::vector<std::string> extra) {
        std::vector<std::string> args{
            "--data", dir.path().string(), "--scene", scene, "--frames", "2", "--size", "540x960"};
        args.insert(args.end(), extra.begin(), extra.end());
        return takePicture(args);
    }
    std::string script(const std::string& name, const std::string& lines) {
        const std::string path = (dir.path() / name).string();
        std::ofstream(path) << lines;
        return path;
    }
    /// The run in the shipped game, with a chosen planet, some seconds after START.
    Result<Picture> runWith(const std::string& planet) {
        const std::string lines =
            "{\"at\": 0, \"do\": \"set_pref\", \"key\": \"DefaultMarsSelect\", \"float\": 1}\n"
            "{\"at\": 0, \"do\": \"set_pref\", \"key\": \"" +
            planet +
            "Select\", \"float\": 2}\n"
            "{\"at\": 1, \"do\": \"click\", \"object\": \"Canvas/Menu/MainMenu/PlayButton\"}\n"
            "{\"at\": 5, \"do\": \"click\", \"object\": \"Canvas/StartScreen/StartButton\"}\n";
        return takePicture({"--scene", "Main", "--frames", "360", "--size", "540x960", "--autoplay",
                            "--script", script(planet + ".jsonl", lines)});
    }
    TempDir dir;
};

TEST_F(RenderPassesShot, BloomBrightensWhatLiesRoundAGlowOnlyAndBothContextsDrawItTheSame) {
    const Result<Picture> on = fixture("BloomCheck", {"--effects", "full"});
    ASSERT_TRUE(on.ok()) << on.error();
    const Result<Picture> off = fixture("BloomCheck", {"--effects", "no-bloom"});
    ASSERT_TRUE(off.ok()) << off.error();
    const View view{{0, 0, -10}};
    // The glowing cube is 1 m across at (0, 2, 0); the grey one 2 m across at (0, -3, 0).
    const Vector2 glow = view.toScreen({0, 2, -0.5f});
    const float halfGlow = view.toScreen({0.5f, 2, -0.5f}).x - glow.x;
    for (const Vector2 near : {Vector2{glow.x + halfGlow + 6, glow.y}, Vector2{glow.x - halfGlow - 6, glow.y},
                               Vector2{glow.x, glow.y + halfGlow + 6}}) {
        const Rgb with = on.value().atScreenPoint(near);
        const Rgb without = off.value().atScreenPoint(near);
        EXPECT_GT(brightness(with), brightness(without) + 25)
            << "round the glow at " << near.x << ", " << near.y << ": " << with << " against " << without;
    }
    const Vector2 grey = view.toScreen({0, -3, -1});
    struct Far {
        const char* what;
        Vector2 point;
    };
    for (const Far& far : {Far{"the grey cube", grey}, Far{"space in a corner", {30, 40}},
                           Far{"space beside the glow", {glow.x + 4 * halfGlow, glow.y}}}) {
        const Rgb with = on.value().atScreenPoint(far.point);
        const Rgb without = off.value().atScreenPoint(far.point);
        EXPECT_LE(std::abs(brightness(with) - brightness(without)), 3)
            << far.what << ": " << with << " against " << without;
    }
    // Glow of 0.35, decoded, exposed, tone-mapped and encoded, is a mid-grey well short of its threshold.
    const Rgb midGrey = on.value().atScreenPoint(grey);
    EXPECT_NEAR(midGrey.r, 117, 4) << midGrey;
    EXPECT_EQ(midGrey.r, midGrey.b) << midGrey;

    const Result<Picture> es = fixture("BloomCheck", {"--effects", "full", "--gles"});
    ASSERT_TRUE(es.ok()) << es.error();
    int differing = 0;
    const Picture& p = on.value();
    for (int row = 0; row < p.height; ++row) {
        for (int column = 0; column < p.width; ++column) {
            differing +=
                std::abs(brightness(p.at(column, row)) - brightness(es.value().at(column, row))) > 24;
        }
    }
    EXPECT_LT(differing, p.width * p.height / 500) << "GL ES blooms otherwise than GL core";
}

TEST_F(RenderPassesShot, RingsLetTheSkyThroughTheirGapsAndLieInThePlanetsShadow) {
    const Result<Picture> picture = fixture("RingsCheck", {"--effects", "no-bloom"});
    ASSERT_TRUE(picture.ok()) << picture.error();
    const Picture& p = picture.value();
    const View view{{0, 5, -14}, 19.653824f};
    // The rings run from 2.88 to 4 m round a planet of radius 2 at the origin; the sun shines along +x,
    // so the planet's shadow lies across the rings on the +x side. The backdrop behind is pure green, so a
    // pixel's red is the rings' own light.
    auto meanRed = [&](float radius, float side) {
        int sum = 0;
        int count = 0;
        for (int step = -6; step <= 6; ++step) {
            const float angle = static_cast<float>(step) * 4.0f * kDegrees;
            const Vector3 point{side * radius * std::cos(angle), 0, radius * std::sin(angle)};
            sum += p.atScreenPoint(view.toScreen(point)).r;
            ++count;
        }
        return static_cast<float>(sum) / static_cast<float>(count);
    };
    const float band = 2.88f + 0.3f * 1.12f;
    const float gap = 2.88f + 0.6f * 1.12f;
    const float lit = meanRed(band, -1);
    EXPECT_GT(lit, 60.0f) << "the sunlit rings are missing or dark";
    EXPECT_LT(meanRed(band, 1), lit * 0.6f) << "the planet casts no shadow on its rings";
    EXPECT_LT(meanRed(gap, -1), lit * 0.5f) << "the rings' gap does not let the sky through";
    const Rgb inGap = p.atScreenPoint(view.toScreen({-gap, 0, 0}));
    EXPECT_GT(inGap.g, 90) << "the backdrop does not show through the gap: " << inGap;
}

TEST_F(RenderPassesShot, TheChosenPlanetHangsInTheRunsViewBehindTheTrack) {
    // The run's camera keeps its turn, and the planet its offset from the camera, so it stays in one place
    // on screen: round (0.76, 0.75) of the picture from the bottom-left, some 120 pixels across.
    auto redOverBlue = [](const Picture& p) {
        std::vector<int> differences;
        for (int dy = -60; dy <= 60; dy += 10) {
            for (int dx = -60; dx <= 60; dx += 10) {
                const Rgb c =
                    p.atScreenPoint({0.76f * static_cast<float>(p.width) + static_cast<float>(dx),
                                     0.75f * static_cast<float>(p.height) + static_cast<float>(dy)});
                differences.push_back(c.r - c.b);
            }
        }
        std::nth_element(differences.begin(), differences.begin() + differences.size() / 2,
                         differences.end());
        return differences[differences.size() / 2];
    };
    const Result<Picture> mars = runWith("DefaultMars");
    ASSERT_TRUE(mars.ok()) << mars.error();
    const Result<Picture> neptune = runWith("Neptune");
    ASSERT_TRUE(neptune.ok()) << neptune.error();
    EXPECT_GT(redOverBlue(mars.value()), 15) << "red Mars is not in view";
    EXPECT_LT(redOverBlue(neptune.value()), -40) << "blue Neptune is not in view";
}

TEST_F(RenderPassesShot, ThePlainLevelDrawsThePlanetsSurfaceWithoutItsPattern) {
    // Mars in the planet shop, its disc round (270, 497) from the bottom-left, some 80 pixels across the
    // radius. Light changes slowly over the disc, the dunes quickly: the sum of differences between
    // neighbouring samples inside the disc tells the two apart.
    auto roughness = [](const Picture& p) {
        int sum = 0;
        for (int dy = -40; dy <= 40; dy += 4) {
            for (int dx = -40; dx < 40; dx += 4) {
                const Rgb a =
                    p.atScreenPoint({270.0f + static_cast<float>(dx), 497.0f + static_cast<float>(dy)});
                const Rgb b =
                    p.atScreenPoint({274.0f + static_cast<float>(dx), 497.0f + static_cast<float>(dy)});
                sum += std::abs(a.r - b.r) + std::abs(a.g - b.g);
            }
        }
        return sum;
    };
    const Result<Picture> patterned =
        takePicture({"--scene", "PlanetShop", "--frames", "60", "--size", "540x960", "--effects", "no-msaa"});
    ASSERT_TRUE(patterned.ok()) << patterned.error();
    const Result<Picture> plain =
        takePicture({"--scene", "PlanetShop", "--frames", "60", "--size", "540x960", "--effects", "plain"});
    ASSERT_TRUE(plain.ok()) << plain.error();
    EXPECT_GT(patterned.value().atScreenPoint({270, 497}).r, 120) << "Mars is not where the shop shows it";
    EXPECT_GT(plain.value().atScreenPoint({270, 497}).r, 120) << "plain Mars keeps its colour";
    EXPECT_LT(roughness(plain.value()) * 2, roughness(patterned.value()))
        << "the plain level still draws the surface pattern";
}

TEST_F(RenderPassesShot, TheSettingsSayWhenEffectsWereTurnedDownForSpeed) {
    const std::string open =
        script("settings.jsonl",
               "{\"at\": 1, \"do\": \"click\", \"object\": \"Canvas/Menu/MainMenu/SettingsButton\"}\n");
    auto noteLetters = [](const Picture& p) {
        // The line stands 510 canvas units (255 pixels) under the panel's middle, orange on the dark panel.
        int orange = 0;
        for (int y = 210; y <= 240; ++y) {
            for (int x = 40; x <= 500; ++x) {
                const Rgb c = p.atScreenPoint({static_cast<float>(x), static_cast<float>(y)});
                orange += c.r > 150 && c.r > c.b + 60 && c.g > 90 ? 1 : 0;
            }
        }
        return orange;
    };
    const Result<Picture> quick = takePicture({"--scene", "Main", "--frames", "120", "--size", "540x960",
                                               "--script", open, "--forced-frame-ms", "3"});
    ASSERT_TRUE(quick.ok()) << quick.error();
    const Result<Picture> slow = takePicture({"--scene", "Main", "--frames", "120", "--size", "540x960",
                                              "--script", open, "--forced-frame-ms", "20"});
    ASSERT_TRUE(slow.ok()) << slow.error();
    EXPECT_EQ(noteLetters(quick.value()), 0) << "quick frames need no note";
    EXPECT_GT(noteLetters(slow.value()), 150) << "the settings do not say the effects were reduced";
}

} // namespace
} // namespace orbit::test
