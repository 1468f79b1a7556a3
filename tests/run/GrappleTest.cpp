// The grapple: a press (not over the interface) whose aim ray hits a grappleable layer ties the rocket with a
// spring joint to the anchor that the previous frame's search found closest to the grapple manager; the
// release lets go. Only one joint ever holds the rocket.

#include "RunFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/UiRect.h"
#include "run/GrapplingGun.h"
#include "run/Movement.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

using nlohmann::json;

// The rocket sits at the origin with the grapple manager on it. The aim ray looks straight down from above
// the far anchor onto a floor on the grappleable layer, so it hits right under Far, while Near is the
// anchor closest to the rocket (40 units ahead). The cable's line starts with two points from the scene.
constexpr const char* kGrappleScene = R"({"objects": [
  {"name": "Aim", "position": [100, 10, 0], "rotation": [90, 0, 0]},
  {"name": "Floor", "layer": "AimPlane", "position": [0, -4, 0],
   "components": [{"type": "BoxCollider", "size": [1000, 1, 1000]}]},
  {"name": "Rocket", "tag": "Player",
   "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.5},
                  {"type": "Movement", "speed": 0}],
   "children": [
     {"name": "GunTip", "position": [0, 0, 1]},
     {"name": "Woosh", "components": [{"type": "AudioSource", "clip": "GrappleWoosh"}]},
     {"name": "Grapple", "components": [
       {"type": "GrapplingGun", "whatIsGrappleable": ["AimPlane"], "gunTip": "Rocket/GunTip", "camera": "Aim",
        "player": "Rocket", "GrappleWoosh": "Rocket/Woosh"},
       {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 5]]}]}]},
  {"name": "Near", "position": [0, 0, 40], "components": [{"type": "Enemy"}]},
  {"name": "Far", "position": [100, 0, 0], "components": [{"type": "Enemy"}]}]})";

// A start screen whose button covers the middle of the screen, as the run scene's does.
constexpr const char* kStartScreen = R"([
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "StartScreen", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1]}],
     "children": [
       {"name": "StartButton", "components": [
         {"type": "UiRect", "sizeDelta": [400, 200]}, {"type": "Image"},
         {"type": "Button", "onClick": [{"object": "GameManager", "component": "StartUI",
                                         "method": "StartButton"}]}]}]}]},
  {"name": "GameManager", "components": [{"type": "StartUI", "BeginUI": "Canvas/StartScreen"}]}])";

constexpr Vector2 kPlayArea{540, 1500};

json grappleScene() {
    return json::parse(kGrappleScene);
}

json& objectNamed(json& scene, const std::string& name) {
    for (json& object : scene["objects"]) {
        if (object["name"] == name) {
            return object;
        }
    }
    throw std::runtime_error("no object " + name + " in the fixture");
}

class GrappleFixture : public RunFixture {
public:
    explicit GrappleFixture(const json& scene = grappleScene()) { loadJson("Grapple", scene); }

    GrapplingGun& gun() { return component<GrapplingGun>("Rocket/Grapple"); }
    LineRenderer& line() { return component<LineRenderer>("Rocket/Grapple"); }
    AudioSource& woosh() { return component<AudioSource>("Rocket/Woosh"); }
    std::vector<SpringJoint*> joints() { return object("Rocket").getComponents<SpringJoint>(); }
    Vector3 position(std::string_view path) { return object(path).transform().position(); }

    void press(Vector2 at = kPlayArea) { input().pointerPressed(at); }
    void release(Vector2 at = kPlayArea) { input().pointerReleased(at); }
};

void expectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(Grapple, PressesThatAttachNothingStillWooshAndTheirReleaseEmptiesTheLine) {
    struct Case {
        const char* name;
        std::function<void(json&)> editScene;
        int framesBeforePress;
        std::function<void(GrappleFixture&)> beforePress;
    };
    const Case cases[] = {
        {"a press in the very first frame after load: no search has run yet", nullptr, 0, nullptr},
        {"the aim ray points away from every collider",
         [](json& s) {
             objectNamed(s, "Aim")["rotation"] = {-90, 0, 0};
         },
         1, nullptr},
        {"the ray would hit, but the floor is not on a grappleable layer",
         [](json& s) { objectNamed(s, "Floor")["layer"] = "Default"; }, 1, nullptr},
        {"the scene has no anchor",
         [](json& s) {
             json kept = json::array();
             for (const json& object : s["objects"]) {
                 if (!object.contains("components") || object["components"][0]["type"] != "Enemy") {
                     kept.push_back(object);
                 }
             }
             s["objects"] = kept;
         },
         1, nullptr},
        {"the anchor found last frame has been removed since (another anchor is still there)", nullptr, 1,
         [](GrappleFixture& f) { f.scene().destroyNow(f.object("Near")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json scene = grappleScene();
        if (c.editScene) {
            c.editScene(scene);
        }
        GrappleFixture f(scene);
        f.frames(c.framesBeforePress);
        if (c.beforePress) {
            c.beforePress(f);
        }
        f.press();
        f.frames(1);
        EXPECT_TRUE(f.joints().empty());
        EXPECT_FALSE(f.gun().IsGrappling());
        EXPECT_TRUE(f.woosh().isPlaying());
        EXPECT_EQ(f.line().positionCount(), 2)
            << "the scene's line stays until a press attaches or a release";

        f.release();
        f.frames(1);
        EXPECT_EQ(f.line().positionCount(), 0);
        EXPECT_TRUE(f.joints().empty());
    }
}

TEST(Grapple, AttachesToTheClosestAnchorWithLimitsFromTheStartingDistance) {
    struct Case {
        Vector3 offset;
        float minDistance;
        float maxDistance;
    };
    // 40 units from Near; the offset only lengthens the measured distance (to 50), not the joint's point.
    const Case cases[] = {{Vector3(0, 0, 0), 10.0f, 10.4f}, {Vector3(0, 0, 10), 12.5f, 13.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("offset z " + std::to_string(c.offset.z));
        json scene = grappleScene();
        for (json& child : objectNamed(scene, "Rocket")["children"]) {
            if (child["name"] == "Grapple") {
                child["components"][0]["offset"] = {c.offset.x, c.offset.y, c.offset.z};
            }
        }
        GrappleFixture f(scene);
        f.frames(1);
        f.press();
        f.frames(1);

        const std::vector<SpringJoint*> joints = f.joints();
        ASSERT_EQ(joints.size(), 1u);
        const SpringJoint& joint = *joints[0];
        const Vector3 near = f.position("Near");
        // The ray hit the floor under Far; the joint still holds the rocket to Near's position.
        expectNear(f.gun().GetGrapplePoint(), near, "grapple point");
        expectNear(joint.connectedAnchor, near, "connected anchor");
        EXPECT_FALSE(joint.connectedBody);
        EXPECT_FALSE(joint.autoConfigureConnectedAnchor);
        expectNear(joint.anchor, Vector3(), "anchor on the rocket");
        EXPECT_FLOAT_EQ(joint.minDistance, c.minDistance);
        EXPECT_FLOAT_EQ(joint.maxDistance, c.maxDistance);
        EXPECT_FLOAT_EQ(joint.spring, 2000.5f);
        EXPECT_FLOAT_EQ(joint.damper, 7.0f);
        EXPECT_FLOAT_EQ(joint.massScale, 4.5f);
        EXPECT_TRUE(f.gun().IsGrappling());
        EXPECT_TRUE(f.woosh().isPlaying());

        // The cable runs from the tip and travels out towards the anchor over the next frames.
        ASSERT_EQ(f.line().positionCount(), 2);
        expectNear(f.line().getPosition(0), f.position("Rocket/GunTip"), "cable start");
        const float firstReach = f.line().getPosition(1).z;
        EXPECT_GT(firstReach, 1.0f);
        EXPECT_LT(firstReach, near.z - 1.0f);
        f.frames(120);
        expectNear(f.line().getPosition(1), near, "cable end after two seconds");
    }
}

TEST(Grapple, TheReleaseRemovesTheJointAndEmptiesTheLine) {
    GrappleFixture f;
    f.frames(1);
    f.press();
    f.frames(10);
    ASSERT_EQ(f.joints().size(), 1u);
    Rigidbody& body = f.component<Rigidbody>("Rocket");
    const Vector3 pulled = body.velocity();
    f.frames(5);
    ASSERT_GT(Vector3::Distance(body.velocity(), pulled), 1e-3f) << "the spring pulls while it is held";

    f.release();
    f.frames(1);
    EXPECT_TRUE(f.joints().empty());
    EXPECT_FALSE(f.gun().IsGrappling());
    EXPECT_EQ(f.line().positionCount(), 0);

    // Let go, nothing pulls any more: the rocket flies on straight.
    const Vector3 swung = body.velocity();
    f.frames(30);
    expectNear(body.velocity(), swung, "velocity after letting go");
}

TEST(Grapple, APressOverTheStartButtonStartsNoGrapple) {
    json scene = grappleScene();
    for (const json& extra : json::parse(kStartScreen)) {
        scene["objects"].push_back(extra);
    }
    GrappleFixture f(scene);
    f.frames(1);
    const Vector2 onButton = uiScreenRect(f.object("Canvas/StartScreen/StartButton")).center();

    f.press(onButton);
    f.frames(1);
    EXPECT_TRUE(f.joints().empty());
    EXPECT_FALSE(f.woosh().isPlaying()) << "the press went to the interface, not to the grapple";

    // The release clicks the button: the start screen goes and the rocket sets off. It lets go of nothing.
    f.release(onButton);
    f.frames(1);
    EXPECT_FALSE(f.object("Canvas/StartScreen").activeSelf());
    EXPECT_FLOAT_EQ(f.only<Movement>().speed, 17.0f);
    EXPECT_TRUE(f.joints().empty());
    EXPECT_EQ(f.line().positionCount(), 0);

    // With the screen gone, the same spot is play area.
    f.press(onButton);
    f.frames(1);
    EXPECT_EQ(f.joints().size(), 1u);
}

TEST(Grapple, ASecondPressReplacesTheJointSoOnlyOneHoldsTheRocket) {
    // The rocket is held in place, so which anchor is closest depends only on where the anchors are.
    json scene = grappleScene();
    json& body = objectNamed(scene, "Rocket")["components"][0];
    body["freezePositionX"] = body["freezePositionY"] = body["freezePositionZ"] = true;
    GrappleFixture f(scene);
    f.frames(1);
    f.press();
    f.frames(1);
    ASSERT_EQ(f.joints().size(), 1u);

    // Far comes closest; the search of the next frame finds it.
    f.object("Far").transform().setPosition(Vector3(0, 0, -5));
    f.frames(1);
    // A release and a new press before the same frame: the release ends the grapple in that frame and the
    // press makes the new one in the next.
    f.release();
    f.press();
    f.frames(1);
    EXPECT_TRUE(f.joints().empty());
    f.frames(1);

    const std::vector<SpringJoint*> joints = f.joints();
    ASSERT_EQ(joints.size(), 1u);
    expectNear(joints[0]->connectedAnchor, Vector3(0, 0, -5), "the newest joint's point");
    expectNear(f.gun().GetGrapplePoint(), Vector3(0, 0, -5), "grapple point");
    EXPECT_TRUE(f.gun().IsGrappling());
    EXPECT_EQ(f.line().positionCount(), 2);

    f.release();
    f.frames(1);
    EXPECT_TRUE(f.joints().empty()) << "no forgotten joint keeps pulling after the release";
}

} // namespace
} // namespace orbit::test
