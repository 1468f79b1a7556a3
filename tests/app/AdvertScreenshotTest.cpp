// A picture of the desktop game with a house advert on screen: a scene whose whole screen is one red advert
// button, pressed once its advert has loaded. The advert covers the game entirely, shows its test mark, the
// rocket's name and the rocket itself, and counts down with a skip button; once the countdown has run out,
// the corner shows the close button and the skip button has gone.

#include "GameShot.h"
#include "app/client/AdvertLayout.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace orbit::test {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

bool isRed(Rgb c) {
    return c.r > 150 && c.g < 90 && c.b < 90;
}
bool isYellow(Rgb c) {
    return c.r > 200 && c.g > 170 && c.b < 120;
}
bool isWhite(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
bool isBackdrop(Rgb c) {
    return c.r < 20 && c.g < 20 && c.b < 45;
}

/// Pixels of a colour inside a rectangle of the screen.
int count(const Picture& picture, const Rect& area, bool (*colour)(Rgb)) {
    int found = 0;
    for (float y = area.y; y < area.yMax(); y += 2) {
        for (float x = area.x; x < area.xMax(); x += 2) {
            found += colour(picture.atScreenPoint({x, y})) ? 1 : 0;
        }
    }
    return found;
}

Rect around(Vector2 centre, float halfWidth, float halfHeight) {
    return Rect{centre.x - halfWidth, centre.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

class AdvertScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!canTakePictures()) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        appTestData(dir.path());
        // The advert loads in well under a second; the press comes after that.
        dir.write("press.jsonl", R"({"at": 50, "do": "click", "object": "Canvas/Watch"})"
                                 "\n");
    }
    Result<Picture> shoot(int frames) {
        return takePicture({"--data", dir.path().string(), "--scene", "AdvertCheck", "--frames",
                            std::to_string(frames), "--size",
                            std::to_string(kWidth) + "x" + std::to_string(kHeight), "--script",
                            (dir.path() / "press.jsonl").string()});
    }

    TempDir dir;
    const client::AdvertLayout layout = client::layoutAdvert(kWidth, kHeight);
};

TEST_F(AdvertScreenshotTest, TheAdvertCoversTheGameCountsDownAndThenOffersItsCloseButton) {
    const Result<Picture> running = shoot(60);
    ASSERT_TRUE(running.ok()) << running.error();
    const Picture& up = running.value();
    EXPECT_EQ(count(up, layout.screen, isRed), 0) << "nothing of the game shows through";
    EXPECT_TRUE(isBackdrop(up.atScreenPoint({4, 4})));
    EXPECT_GT(count(up, around(layout.testTag, 120, 20), isYellow), 40) << "the test mark";
    EXPECT_GT(count(up, around(layout.title, 160, 30), isWhite), 100) << "the rocket's name";
    const Rect body = around(layout.item.center(), layout.item.width * 0.08f, layout.item.height * 0.3f);
    EXPECT_GT(count(up, body, isWhite), body.width * body.height / 4 * 0.5f)
        << "the rocket stands in its glow";
    EXPECT_GT(count(up, layout.countdown, isWhite), 20) << "the seconds left";
    EXPECT_GT(count(up, layout.skip, isWhite), 40) << "the skip button's caption";

    const Result<Picture> finished = shoot(50 + 6 * 60);
    ASSERT_TRUE(finished.ok()) << finished.error();
    const Picture& done = finished.value();
    EXPECT_EQ(count(done, layout.screen, isRed), 0) << "still up: nobody closed it";
    EXPECT_GT(count(done, around(layout.countdown.center(), 12, 12), isWhite), 10) << "the close cross";
    EXPECT_TRUE(isBackdrop(done.atScreenPoint(layout.skip.center()))) << "no skip once it may be closed";
}

} // namespace
} // namespace orbit::test
