// Presses on colliders: aimed through the main camera, OnPointerDown reaches the enabled components of
// the object hit before Update runs, and the release goes to that same object wherever the pointer is.
// A press over the interface never reaches a collider. Most cases use a fake picker that hits an object
// when the ray passes within half a metre of its position; the last ones use the physics world's own.

#include "UiTestSupport.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiRect.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

// The camera at the origin looks down +Z; Target sits 10 m ahead at the screen centre, Side to its right.
constexpr const char* kColliderScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "farClip": 500}]},
  {"name": "Target", "position": [0, 0, 10], "components": [
    {"type": "PointerRecorder", "label": "target"},
    {"type": "PointerRecorder", "label": "disabled", "enabled": false}]},
  {"name": "Side", "position": [3, 0, 10], "components": [{"type": "PointerRecorder", "label": "side"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Corner", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
                                       "pivot": [0, 0], "sizeDelta": [300, 300]},
                                      {"type": "Button"}]}]}]})";

struct PickerCall {
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
};

class PointerOnColliderTest : public ::testing::Test, protected UiFixture {
protected:
    void SetUp() override {
        loadScene(kColliderScene);
        pointer().setColliderPicker(
            [this](Vector3 origin, Vector3 direction, float maxDistance) -> GameObject* {
                pickerCalls.push_back({origin, direction, maxDistance});
                for (const char* name : {"Target", "Side"}) {
                    GameObject* candidate = scene().findObject(name);
                    if (candidate == nullptr) {
                        continue;
                    }
                    const Vector3 toward = candidate->transform().position() - origin;
                    const Vector3 offAxis = toward - direction * Vector3::Dot(toward, direction);
                    if (offAxis.magnitude() < 0.5f) {
                        return candidate;
                    }
                }
                return nullptr;
            });
        engine().log().clear();
    }
    /// Pointer calls and the Update of "target" in the order they happened.
    std::vector<std::string> pointerLog() {
        std::vector<std::string> lines;
        for (const LogLine& line : engine().log().lines()) {
            const bool update = line.text.ends_with(":update");
            if (!update || line.text == "target:update") {
                lines.push_back(line.text);
            }
        }
        return lines;
    }
    Vector2 pixelOf(const char* name) {
        const Vector3 p =
            Camera::main(scene())->worldToScreenPoint(object(name).transform().position(), screen().pixels());
        return {p.x, p.y};
    }
    std::vector<PickerCall> pickerCalls;
};

TEST_F(PointerOnColliderTest, PressReachesEnabledComponentsBeforeUpdateAndReleaseFollowsThePress) {
    input().pointerPressed(pixelOf("Target"));
    frames(1);
    input().pointerMoved(pixelOf("Side"));
    frames(1);
    input().pointerReleased(pixelOf("Side")); // released over another collider
    frames(1);
    const std::vector<std::string> want{"target:down", "target:update", "target:update", "target:up",
                                        "target:update"};
    EXPECT_EQ(pointerLog(), want);
    EXPECT_EQ(pointer().pressedObject(), nullptr);

    ASSERT_EQ(pickerCalls.size(), 1u) << "only presses cast a ray";
    EXPECT_NEAR(pickerCalls[0].direction.z, 1.0f, 1e-4f);
    EXPECT_NEAR(pickerCalls[0].origin.z, 0.3f, 1e-4f) << "from the near plane";
    EXPECT_EQ(pickerCalls[0].maxDistance, 500.0f);
}

TEST_F(PointerOnColliderTest, APressThatHitsNothingSendsNoRelease) {
    input().pointerPressed({540, 1800});
    input().pointerMoved(pixelOf("Target"));
    input().pointerReleased(pixelOf("Target"));
    frames(1);
    EXPECT_EQ(pointerLog(), (std::vector<std::string>{"target:update"}));
}

TEST_F(PointerOnColliderTest, PressAndReleaseFedBeforeOneFrameArriveInTwo) {
    input().pointerPressed(pixelOf("Side"));
    input().pointerReleased(pixelOf("Side"));
    frames(1);
    EXPECT_EQ(calls("side:"), (std::vector<std::string>{"down", "update"}));
    frames(1);
    EXPECT_EQ(calls("side:"), (std::vector<std::string>{"down", "update", "up", "update"}));
}

TEST_F(PointerOnColliderTest, APressOverTheInterfaceNeverReachesAColliderBehindIt) {
    // Make the corner button cover the target's pixel.
    const Vector2 target = pixelOf("Target");
    component<UiRect>("Canvas/Corner").anchoredPosition = target - Vector2{150, 150};
    input().pointerPressed(target);
    input().pointerReleased(target);
    frames(1);
    EXPECT_TRUE(calls("target:down").empty());
    EXPECT_TRUE(pickerCalls.empty());
}

TEST_F(PointerOnColliderTest, NoMainCameraOrAnInactiveTargetMeansNoPointerCalls) {
    object("Main Camera").setTag("Untagged");
    input().pointerPressed({540, 960});
    input().pointerReleased({540, 960});
    frames(2);
    EXPECT_TRUE(calls("target:down").empty());

    object("Main Camera").setTag("MainCamera");
    input().pointerPressed({540, 960});
    frames(1);
    object("Target").setActive(false); // hidden while pressed: the release goes nowhere
    input().pointerReleased({540, 960});
    frames(1);
    EXPECT_EQ(calls("target:"), (std::vector<std::string>{"update", "update", "down", "update"}));
}

TEST_F(PointerOnColliderTest, AnObjectRemovedByItsOwnPressGetsNoRelease) {
    component<PointerRecorder>("Target").destroyOnDown = true;
    input().pointerPressed({540, 960});
    input().pointerReleased({540, 960});
    frames(1);
    EXPECT_EQ(calls("target:"), (std::vector<std::string>{"down"}));
    EXPECT_EQ(scene().findObject("Target"), nullptr);
}

// Real colliders: Crate is a 2 m box 10 m ahead; Tall's box sits 3 m above its object's origin, so only
// aiming at the collider's centre (not at the object's position) hits it.
constexpr const char* kPhysicsScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Crate", "position": [0, 0, 10], "components": [
    {"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "PointerRecorder", "label": "crate"}]},
  {"name": "Tall", "position": [3, -3, 10], "components": [
    {"type": "BoxCollider", "center": [0, 3, 0], "size": [1, 1, 1]}, {"type": "PointerRecorder", "label": "tall"}]}]})";

class PointerOnPhysicsTest : public ::testing::Test, protected UiFixture {
protected:
    void SetUp() override {
        loadScene(kPhysicsScene);
        engine().log().clear();
    }
};

TEST_F(PointerOnPhysicsTest, ThePhysicsWorldsPickFindsTheColliderUnderThePointer) {
    input().pointerPressed({540, 960});
    frames(1);
    input().pointerReleased({10, 10});
    frames(1);
    EXPECT_EQ(calls("crate:"), (std::vector<std::string>{"down", "update", "up", "update"}));
    EXPECT_TRUE(calls("tall:down").empty());
}

TEST_F(PointerOnPhysicsTest, ScriptedPressesOnAnObjectAimAtItsColliderCentre) {
    HeadlessRunner runner(engine());
    ASSERT_TRUE(runner
                    .loadScript(R"({"at": 0, "do": "pointer_down", "object": "Tall"}
{"at": 1, "do": "pointer_up", "object": "Crate"})")
                    .ok());
    const Status status = runner.run(2);
    ASSERT_TRUE(status.ok()) << status.error();
    EXPECT_EQ(calls("tall:"), (std::vector<std::string>{"down", "update", "up", "update"}));
    EXPECT_TRUE(calls("crate:down").empty());
}

} // namespace
} // namespace orbit::test
