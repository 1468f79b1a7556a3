// The shops' launch button and the drag-to-spin of a displayed model, each on a scene of its own with
// nothing else moving the objects, pressed through the input system.

#include "platform/Quaternion.h"
#include "platform/input/Input.h"
#include "platform/input/ScreenSize.h"
#include "platform/render/Camera.h"
#include "shop/LaunchBtn.h"
#include "shop/Rotater.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace orbit::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The camera at the origin looks along +Z; the pressed object sits 10 m ahead, at the screen centre.
constexpr const char* kLaunchScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Hidden", "position": [0, -6, 10]},
  {"name": "Launch", "position": [0, 0, 10], "components": [
    {"type": "BoxCollider", "size": [2, 4, 0.5]},
    {"type": "LaunchBtn", "ButtonGround": "Hidden", "ButtonSpeed": 6}]}]})";

// The model is tilted, so its own up axis is not the world's.
constexpr const char* kSpinScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Model", "position": [0, 0, 10], "rotation": [30, 0, 20], "components": [
    {"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "Rotater"}]}]})";

class PressFixture : public ::testing::Test {
protected:
    Input& input() { return *Input::of(fixture.engine()); }
    GameObject& object(const char* name) { return *fixture.scene().findObject(name); }
    Vector2 centre() { return ScreenSize::pixelsOf(fixture.engine()) * 0.5f; }

    EngineFixture fixture;
};

class LaunchTest : public PressFixture {
protected:
    void SetUp() override {
        fixture.addScene("Main", R"({"objects": [{"name": "Menu"}]})");
        fixture.load("Launch", kLaunchScene);
        fixture.frames(2);
    }
    void tapLaunch() {
        input().pointerPressed(centre());
        input().pointerReleased(centre());
    }
    const std::string& sceneName() { return fixture.engine().scenes().activeSceneName(); }
};

TEST_F(LaunchTest, APressNudgesTheButtonOnceAndLoadsMainAFifthOfASecondLater) {
    const Vector3 start = object("Launch").transform().position();
    const Vector3 hidden{0, -6, 10};
    tapLaunch();
    fixture.frames(1);
    const Vector3 nudged = start + (hidden - start) * (kFrame * 6.0f);
    EXPECT_NEAR(object("Launch").transform().position().y, nudged.y, 1e-5f);
    fixture.frames(3);
    EXPECT_NEAR(object("Launch").transform().position().y, nudged.y, 1e-5f); // one step, not a glide

    fixture.frames(1); // 4 frames, 0.067 s, after the press
    EXPECT_EQ(sceneName(), "Launch");
    fixture.frames(5); // 0.15 s: the wait is over and the load has taken effect
    EXPECT_EQ(sceneName(), "Main");
}

TEST_F(LaunchTest, TwoQuickPressesNudgeTwiceAndTheFirstToFinishLoadsMain) {
    const Vector3 start = object("Launch").transform().position();
    const float t = kFrame * 6.0f;
    tapLaunch();
    fixture.frames(1);
    tapLaunch();
    fixture.frames(2); // the second press waits behind the first one's release
    const float once = start.y + (-6.0f - start.y) * t;
    EXPECT_NEAR(object("Launch").transform().position().y, once + (-6.0f - once) * t, 1e-5f);
    fixture.frames(7);
    EXPECT_EQ(sceneName(), "Main");
    EXPECT_FALSE(fixture.engine().log().contains("error"));
}

class SpinTest : public PressFixture {
protected:
    void SetUp() override {
        fixture.load("Spin", kSpinScene);
        fixture.frames(2);
    }
    Quaternion rotation() { return object("Model").transform().rotation(); }
    /// The angle, in degrees, of a turn about the model's own up axis that takes `from` to `to`
    /// (signed); fails the test when the turn is about another axis.
    static float turnAboutLocalUp(Quaternion from, Quaternion to) {
        const Quaternion local = Quaternion::Inverse(from) * to;
        const Vector3 euler = local.eulerAngles();
        EXPECT_NEAR(std::remainder(euler.x, 360.0f), 0.0f, 1e-3f);
        EXPECT_NEAR(std::remainder(euler.z, 360.0f), 0.0f, 1e-3f);
        return std::remainder(euler.y, 360.0f);
    }
};

TEST_F(SpinTest, LeftAloneTheModelTurnsBackwardsAboutItsOwnUpAt45DegreesASecond) {
    const Quaternion before = rotation();
    fixture.frames(6, 0.05f);
    EXPECT_NEAR(turnAboutLocalUp(before, rotation()), -45.0f * 0.3f, 1e-3f);
}

TEST_F(SpinTest, ADragTurnsTheModelByPointerMovementRightAndUp) {
    struct Case {
        float dx;
        float dy;
        float degrees;
    };
    const Case cases[] = {{10, 0, -4}, {0, 10, -4}, {10, 10, -8}, {-10, 10, 0}, {-25, 0, 10}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("drag " + std::to_string(c.dx) + ", " + std::to_string(c.dy));
        input().pointerPressed(centre());
        fixture.frames(1);
        const Quaternion held = rotation();
        fixture.frames(2); // held still: no spin while the press lasts
        EXPECT_NEAR(Quaternion::Angle(held, rotation()), 0.0f, 1e-3f);

        input().pointerMoved(centre() + Vector2{c.dx, c.dy});
        fixture.frames(1);
        EXPECT_NEAR(turnAboutLocalUp(held, rotation()), c.degrees, 1e-3f);
        input().pointerReleased(centre() + Vector2{c.dx, c.dy});
        fixture.frames(1);
    }
}

TEST_F(SpinTest, ReleasingAnywhereEndsTheDragAndTheSpinResumesFromThere) {
    input().pointerPressed(centre());
    fixture.frames(1);
    input().pointerMoved({5, 5}); // far off the model
    fixture.frames(1);
    input().pointerReleased({5, 5});
    fixture.frames(1);
    const Quaternion released = rotation();
    fixture.frames(1);
    EXPECT_NEAR(turnAboutLocalUp(released, rotation()), -45.0f * kFrame, 1e-3f);
}

} // namespace
} // namespace orbit::test
