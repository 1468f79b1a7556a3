// The shipped scene "Playground": reached from the main menu's social panel and left by its close button,
// it plays without a complaint, the player can push the hover car about with the keys or the screen, and the
// debug overlay shows the car's line to the closest planet.

#include "platform/input/ScreenSize.h"
#include "platform/render/DebugDraw.h"
#include "platform/ui/UiRect.h"
#include "shop/GameScenes.h"

#include <cmath>

namespace orbit::test {
namespace {

class PlaygroundSceneTest : public GameScenes {
protected:
    void SetUp() override {
        load("Playground");
        play(1.0f); // the car settles on its springs
    }
    Transform& car() { return object("HoverCar").transform(); }
    /// The car's heading in degrees about the world's up axis (0 = +Z, 90 = +X).
    float heading() {
        const Vector3 f = car().forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }
};

class PlaygroundMenuTest : public GameScenes {};

TEST_F(PlaygroundMenuTest, TheSocialPanelLeadsToThePlaygroundWhoseCloseButtonLeadsBack) {
    load("Main");
    frames(1);
    ASSERT_TRUE(click("Canvas/Menu/MainMenu/SocialButton"));
    ASSERT_TRUE(click("Canvas/Menu/SocialMenu/PlaygroundButton"));
    frames(2);
    ASSERT_EQ(engine().scenes().activeSceneName(), "Playground");
    play(2.0f);
    for (const LogLine& line : engine().log().lines()) {
        EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    }
    ASSERT_TRUE(click("Canvas/CloseButton"));
    frames(1);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Main");
}

TEST_F(PlaygroundSceneTest, TheCarHoversAndTheCameraFollowsItFromBehind) {
    EXPECT_NEAR(car().position().y, 1.45f, 0.1f) << "four springs of 9 hold a 1 kg car about 1.45 m up";
    const Vector3 camera = object("Main Camera").transform().position();
    EXPECT_NEAR(camera.y - car().position().y, 4.0f, 0.01f);
    EXPECT_NEAR(car().position().z - camera.z, 11.0f, 0.01f);
}

TEST_F(PlaygroundSceneTest, TheUpArrowPushesTheCarAlongItsHeading) {
    const Vector3 start = car().position();
    input().keyDown("up");
    play(2.0f);
    input().keyUp("up");
    const Vector3 moved = car().position() - start;
    EXPECT_GT(moved.z, 3.0f);
    EXPECT_NEAR(moved.x, 0.0f, 0.3f);
    EXPECT_GT(car().position().y, 0.8f) << "still hovering";
}

TEST_F(PlaygroundSceneTest, HoldingAHalfOfTheScreenDrivesTowardsThatSide) {
    struct Case {
        float x; ///< share of the screen's width where the finger holds
        float turnSign;
    };
    for (const Case& c : {Case{0.2f, -1.0f}, Case{0.8f, 1.0f}}) {
        SCOPED_TRACE(c.x);
        load("Playground");
        play(1.0f);
        const Vector3 start = car().position();
        const Vector2 at{ScreenSize::pixelsOf(engine()).x * c.x, ScreenSize::pixelsOf(engine()).y * 0.5f};
        input().pointerMoved(at);
        input().pointerPressed(at);
        play(1.5f);
        input().pointerReleased(at);
        EXPECT_GT(heading() * c.turnSign, 10.0f);
        EXPECT_GT((car().position() - start).magnitude(), 1.0f);
    }
}

TEST_F(PlaygroundSceneTest, APressOnTheCloseButtonDoesNotPushTheCar) {
    const Vector3 start = car().position();
    const Vector2 onButton = component<UiRect>("Canvas/CloseButton").screenRect().center();
    input().pointerMoved(onButton);
    input().pointerPressed(onButton);
    frames(10);
    EXPECT_LT((car().position() - start).magnitude(), 0.05f);
}

TEST_F(PlaygroundSceneTest, TheOverlayDrawsALineFromTheCarToTheClosestPlanet) {
    DebugDraw& overlay = *DebugDraw::of(engine());
    frames(1);
    EXPECT_TRUE(overlay.lines().empty()) << "nothing is recorded while the overlay is off";
    overlay.setEnabled(true);
    for (const char* closer : {"Planets/PlanetB", "Planets/PlanetA"}) {
        SCOPED_TRACE(closer);
        const Vector3 planet = object(closer).transform().position();
        car().setPosition(planet + Vector3{0, -3.5f, -4.0f});
        frames(1);
        std::vector<DebugDraw::Line> yellow;
        for (const DebugDraw::Line& line : overlay.lines()) {
            if (line.color == Color::Yellow()) {
                yellow.push_back(line);
            }
        }
        ASSERT_EQ(yellow.size(), 1U);
        EXPECT_LT((yellow.front().from - car().position()).magnitude(), 1e-3f);
        EXPECT_LT((yellow.front().to - planet).magnitude(), 1e-3f);
    }
}

} // namespace
} // namespace orbit::test
