// A collider's geometry and trigger flag reach the world only when the collider reports a change: each
// setter, a script writing the field, and the frame's own order (a change made and then switched off,
// or the collider removed before the step) must all leave the world matching the component.

#include "physics/PhysicsFixture.h"
#include "platform/scene/FieldJson.h"

#include <functional>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace orbit::test {
namespace {

struct ShapeChange {
    std::string name;
    /// Changes the wall: a static 2 m box at z 10 (faces at 9 and 11), with a sphere and a capsule of
    /// radius 1 on its children "Ball" (at z 20) and "Pill" (at z 30, lying along y).
    std::function<void(Engine& engine, GameObject& wall)> change;
    float distance; ///< where a ray from the origin along +z (triggers skipped) meets something after it
};

void PrintTo(const ShapeChange& c, std::ostream* out) {
    *out << c.name;
}

GameObject& child(GameObject& parent, const std::string& name) {
    for (int i = 0; i < parent.transform().childCount(); ++i) {
        if (parent.transform().child(i).gameObject().name() == name) {
            return parent.transform().child(i).gameObject();
        }
    }
    throw std::runtime_error("no child " + name);
}

class ChangedColliderTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeChange> {};

TEST_P(ChangedColliderTest, RayMeetsTheGeometryCodeSetAfterTheNextStep) {
    GameObject& wall = box("Wall", {0, 0, 10}, {2, 2, 2});
    sphere("Ball", {0, 0, 20}, 1.0f, false, &wall);
    GameObject& pill = object("Pill", {0, 0, 30}, &wall);
    pill.addComponent<CapsuleCollider>().setRadius(1.0f);
    steps(2);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    ASSERT_NEAR(hit.distance, 9.0f, 1e-3f);

    GetParam().change(engine(), wall);
    steps(1);
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, GetParam().distance, 1e-3f);
    steps(2);
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, GetParam().distance, 1e-3f);
    EXPECT_TRUE(errors().empty());
}

BoxCollider& wallBox(GameObject& wall) {
    return *wall.getComponent<BoxCollider>();
}

INSTANTIATE_TEST_SUITE_P(
    ByCode, ChangedColliderTest,
    ::testing::Values(
        ShapeChange{"BoxSize",
                    [](Engine&, GameObject& w) {
                        wallBox(w).setSize({2, 2, 6});
                    },
                    7.0f},
        ShapeChange{"BoxCenter",
                    [](Engine&, GameObject& w) {
                        wallBox(w).setCenter({0, 0, -4});
                    },
                    5.0f},
        ShapeChange{"BoxBecomesATrigger", [](Engine&, GameObject& w) { wallBox(w).setIsTrigger(true); },
                    19.0f},
        ShapeChange{"SphereRadius",
                    [](Engine&, GameObject& w) {
                        wallBox(w).setIsTrigger(true);
                        child(w, "Ball").getComponent<SphereCollider>()->setRadius(3.0f);
                    },
                    17.0f},
        ShapeChange{"SphereCenter",
                    [](Engine&, GameObject& w) {
                        wallBox(w).setIsTrigger(true);
                        child(w, "Ball").getComponent<SphereCollider>()->setCenter({0, 0, -5});
                    },
                    14.0f},
        ShapeChange{"CapsuleTurnedToLieAlongTheRay",
                    [](Engine&, GameObject& w) {
                        wallBox(w).setIsTrigger(true);
                        child(w, "Ball").getComponent<SphereCollider>()->setIsTrigger(true);
                        auto& capsule = *child(w, "Pill").getComponent<CapsuleCollider>();
                        capsule.setDirection(2);
                        capsule.setHeight(6.0f);
                    },
                    27.0f},
        ShapeChange{"CapsuleRadius",
                    [](Engine&, GameObject& w) {
                        wallBox(w).setIsTrigger(true);
                        child(w, "Ball").getComponent<SphereCollider>()->setIsTrigger(true);
                        child(w, "Pill").getComponent<CapsuleCollider>()->setRadius(2.0f);
                    },
                    28.0f},
        ShapeChange{"SetTwiceInOneFrameTheLastValueHolds",
                    [](Engine&, GameObject& w) {
                        wallBox(w).setSize({2, 2, 10});
                        wallBox(w).setSize({2, 2, 4});
                    },
                    8.0f},
        ShapeChange{"SetAndSetBackIsNoChange",
                    [](Engine&, GameObject& w) {
                        wallBox(w).setSize({2, 2, 10});
                        wallBox(w).setSize({2, 2, 2});
                    },
                    9.0f},
        ShapeChange{"ChangedWhileSwitchedOffThenReenabled",
                    [](Engine&, GameObject& w) {
                        wallBox(w).setEnabled(false);
                        wallBox(w).setSize({2, 2, 8});
                        wallBox(w).setEnabled(true);
                    },
                    6.0f},
        ShapeChange{"ChangedThenSwitchedOffInTheSameFrame",
                    [](Engine&, GameObject& w) {
                        wallBox(w).setSize({2, 2, 8});
                        wallBox(w).setEnabled(false);
                    },
                    19.0f},
        ShapeChange{"ChangedThenItsObjectHidden",
                    [](Engine&, GameObject& w) {
                        child(w, "Ball").getComponent<SphereCollider>()->setRadius(4.0f);
                        child(w, "Ball").setActive(false);
                        wallBox(w).setIsTrigger(true);
                    },
                    29.0f},
        ShapeChange{"ChangedThenRemovedAtOnce",
                    [](Engine& running, GameObject& w) {
                        wallBox(w).setSize({2, 2, 8});
                        running.scene().destroyNow(wallBox(w));
                    },
                    19.0f},
        ShapeChange{"SetByAScript",
                    [](Engine& running, GameObject& w) {
                        ASSERT_TRUE(setFieldFromJson(running, wallBox(w), "size", {2, 2, 6}).ok());
                    },
                    7.0f},
        ShapeChange{"MadeATriggerByAScript",
                    [](Engine& running, GameObject& w) {
                        ASSERT_TRUE(setFieldFromJson(running, wallBox(w), "isTrigger", true).ok());
                    },
                    19.0f}),
    [](const ::testing::TestParamInfo<ShapeChange>& param) { return param.param.name; });

// A part of a body grows: the body's shape is rebuilt, and the grown part now rests on the floor.
TEST_F(PhysicsTest, GrownPartOfABodyTakesItsNewSizeInTheBody) {
    GameObject& ball = sphere("Ball", {0, 0, 10}, 0.5f);
    body(ball);
    steps(1);
    ball.getComponent<SphereCollider>()->setRadius(2.0f);
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-2f);
    EXPECT_EQ(hit.collider, ball.getComponent<SphereCollider>());
}

// A trigger made solid by code starts colliding, and a solid made a trigger starts reporting overlaps,
// both at the next step and without an event for the change itself.
TEST_F(PhysicsTest, TriggerFlagSetByCodeSwitchesBetweenOverlapsAndContacts) {
    GameObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4});
    ContactRecorder& zoneLog = recorder(zone);
    GameObject& ball = sphere("Ball", {0, 0, 0}, 0.5f);
    body(ball);
    recorder(ball);
    zone.getComponent<BoxCollider>()->setIsTrigger(true);
    steps(2);
    EXPECT_THAT(zoneLog.summary(), ::testing::ElementsAre("TriggerEnter:Ball"));
    zone.getComponent<BoxCollider>()->setIsTrigger(false);
    steps(1);
    EXPECT_THAT(zoneLog.summary(),
                ::testing::ElementsAre("TriggerEnter:Ball", "TriggerExit:Ball", "CollisionEnter:Ball"));
}

} // namespace
} // namespace orbit::test
