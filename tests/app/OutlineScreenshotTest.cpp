// Pictures of outlines as the game draws them: a red ball with a green outline, its right part behind a
// blue board, in each outline mode, on both kinds of GL context; and the rocket shop's outlined rocket
// with the player's outline switch on and off.

#include "GameShot.h"
#include "platform/input/ScreenSize.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/TestEngine.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace orbit::test {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kOutlineWidth = 10; ///< the fixture's outline width, pixels

bool isOutline(Rgb c) {
    return c.g > 200 && c.r < 80 && c.b < 80;
}
bool isBall(Rgb c) {
    return c.r > 180 && c.g < 80 && c.b < 80;
}
bool isBoard(Rgb c) {
    return c.b > 180 && c.r < 80 && c.g < 80;
}

/// Where the ball's centre and edge fall on screen, from the fixture's own camera.
struct BallOnScreen {
    Vector2 centre;
    float radius = 0;
};

BallOnScreen ballOnScreen(const std::filesystem::path& data) {
    EngineConfig config;
    config.dataDir = data;
    Engine engine(std::move(config));
    test::addTestSystems(engine);
    const Vector2 screen{static_cast<float>(kWidth), static_cast<float>(kHeight)};
    ScreenSize::of(engine)->set(screen);
    EXPECT_TRUE(engine.scenes().loadNow("OutlineCheck").ok());
    const Camera& camera = *Camera::main(engine.scene());
    const Vector3 centre = camera.worldToScreenPoint({0, 0, 0}, screen);
    const Vector3 edge = camera.worldToScreenPoint({1, 0, 0}, screen);
    return {{centre.x, centre.y}, edge.x - centre.x};
}

struct ModeCase {
    const char* mode;
    bool visibleRing;  ///< outline round the part of the ball in view
    bool hiddenRing;   ///< outline round the part behind the board, drawn over the board
    bool hiddenInside; ///< the hidden part filled in the outline colour (silhouette)
};

void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.mode;
}

constexpr ModeCase kModes[] = {
    {"OutlineAll", true, true, false},      {"OutlineVisible", true, false, false},
    {"OutlineHidden", false, true, false},  {"OutlineAndSilhouette", true, true, true},
    {"SilhouetteOnly", false, false, true},
};

class OutlineShot : public ::testing::TestWithParam<std::tuple<ModeCase, bool>> {
protected:
    void SetUp() override {
        if (!canTakePictures()) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        appTestData(dir.path());
    }
    TempDir dir;
};

TEST_P(OutlineShot, DrawsWhatTheModeNames) {
    const auto& [c, gles] = GetParam();
    dir.write("mode.jsonl", std::string(R"({"at": 0, "do": "set_field", "object": "Ball", "component": )") +
                                R"("OutlineGeneral", "field": "outlineMode", "value": ")" + c.mode + "\"}\n");
    std::vector<std::string> args{"--data",   dir.path().string(),
                                  "--scene",  "OutlineCheck",
                                  "--frames", "3",
                                  "--size",   "540x960",
                                  "--script", (dir.path() / "mode.jsonl").string()};
    if (gles) {
        args.push_back("--gles");
    }
    const Result<Picture> shot = takePicture(args);
    ASSERT_TRUE(shot.ok()) << shot.error();
    const Picture& picture = shot.value();
    const BallOnScreen ball = ballOnScreen(dir.path());
    // Half the outline's width beyond the ball's edge, on the side in view (left) and behind the board.
    const float ring = ball.radius + kOutlineWidth / 2;
    const Rgb visibleRing = picture.atScreenPoint({ball.centre.x - ring, ball.centre.y});
    const Rgb topRing =
        picture.atScreenPoint({ball.centre.x - ring * 0.7071f, ball.centre.y + ring * 0.7071f});
    const Rgb hiddenRing = picture.atScreenPoint({ball.centre.x + ring, ball.centre.y});
    const Rgb visibleInside = picture.atScreenPoint({ball.centre.x - ball.radius * 0.5f, ball.centre.y});
    const Rgb hiddenInside = picture.atScreenPoint({ball.centre.x + ball.radius * 0.75f, ball.centre.y});

    EXPECT_EQ(isOutline(visibleRing), c.visibleRing) << visibleRing;
    EXPECT_EQ(isOutline(topRing), c.visibleRing) << topRing;
    EXPECT_EQ(isOutline(hiddenRing), c.hiddenRing) << hiddenRing;
    if (!c.hiddenRing) {
        EXPECT_TRUE(isBoard(hiddenRing)) << hiddenRing;
    }
    EXPECT_TRUE(isBall(visibleInside)) << "an outline never covers its own object: " << visibleInside;
    EXPECT_EQ(isOutline(hiddenInside), c.hiddenInside) << hiddenInside;
    if (!c.hiddenInside) {
        EXPECT_TRUE(isBoard(hiddenInside)) << hiddenInside;
    }
    const Rgb farAway = picture.atScreenPoint({ball.centre.x - ball.radius * 2, ball.centre.y});
    EXPECT_FALSE(isOutline(farAway)) << "the outline is a thin band: " << farAway;
}

INSTANTIATE_TEST_SUITE_P(Modes, OutlineShot,
                         ::testing::Combine(::testing::ValuesIn(kModes), ::testing::Bool()),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).mode) +
                                    (std::get<1>(param.param) ? "_Es300" : "_Core330");
                         });

/// Pixels in the middle of the rocket shop's picture in the shop's rocket outline colour, (0.35, 0.85, 1).
int rocketOutlinePixels(const Picture& picture) {
    int count = 0;
    for (int row = picture.height * 3 / 8; row < picture.height * 5 / 8; ++row) {
        for (int column = picture.width / 4; column < picture.width * 3 / 4; ++column) {
            const Rgb c = picture.at(column, row);
            count += std::abs(c.r - 89) + std::abs(c.g - 217) + std::abs(c.b - 255) < 24 ? 1 : 0;
        }
    }
    return count;
}

TEST(RocketShopShot, TheRocketOnShowIsOutlinedUntilThePlayerSwitchesOutlinesOff) {
    if (!canTakePictures()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    TempDir dir;
    dir.write("off.jsonl", R"({"at": 0, "do": "set_pref", "key": "OutlineSetting", "float": 1})"
                           "\n");
    // Sixty frames: the rocket has glided to the middle of the view.
    const std::vector<std::string> shop{"--scene", "RocketShop", "--frames", "60", "--size", "540x960"};
    const Result<Picture> on = takePicture(shop);
    ASSERT_TRUE(on.ok()) << on.error();
    std::vector<std::string> switchedOff = shop;
    switchedOff.insert(switchedOff.end(), {"--script", (dir.path() / "off.jsonl").string()});
    const Result<Picture> off = takePicture(switchedOff);
    ASSERT_TRUE(off.ok()) << off.error();

    EXPECT_GT(rocketOutlinePixels(on.value()), 300);
    EXPECT_EQ(rocketOutlinePixels(off.value()), 0);
}

} // namespace
} // namespace orbit::test
