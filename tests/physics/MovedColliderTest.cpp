// A static collider is looked at only when its transform reports a change. Every way code can move it
// must reach the world at the next step: a move of the collider or of an ancestor, a new parent, a new
// scale, and changes made while it was switched off; and every collider an object carries moves with it,
// whichever of them came, went or came back before the move.

#include "physics/PhysicsFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

struct MoveCase {
    std::string name;
    /// Changes the scene; `wall` is a 2 m box (at z 10 unless the case moves it), child of `holder`
    /// (at the origin) whose parent is `stand` (also at the origin). `other` is an empty object at z 20.
    std::function<void(GameObject& wall, GameObject& holder, GameObject& stand, GameObject& other)> change;
    float distance; ///< where a ray from the origin along +z meets the wall after one step
};

void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.name;
}

class MovedColliderTest : public PhysicsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovedColliderTest, RayMeetsTheWallWhereCodePutItAfterTheNextStep) {
    GameObject& stand = object("Stand", {0, 0, 0});
    GameObject& holder = object("Holder", {0, 0, 0}, &stand);
    GameObject& wall = box("Wall", {0, 0, 10}, {2, 2, 2}, false, &holder);
    GameObject& other = object("Other", {0, 0, 20});
    steps(2);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    ASSERT_NEAR(hit.distance, 9.0f, 1e-3f);

    GetParam().change(wall, holder, stand, other);
    steps(1);
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, GetParam().distance, 1e-3f);
    // Nothing more changes: later steps keep it there.
    steps(2);
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, GetParam().distance, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(ByCode, MovedColliderTest,
                         ::testing::Values(MoveCase{"OwnPosition",
                                                    [](GameObject& w, GameObject&, GameObject&, GameObject&) {
                                                        w.transform().setPosition({0, 0, 6});
                                                    },
                                                    5.0f},
                                           MoveCase{"OwnLocalPosition",
                                                    [](GameObject& w, GameObject&, GameObject&, GameObject&) {
                                                        w.transform().setLocalPosition({0, 0, 4});
                                                    },
                                                    3.0f},
                                           MoveCase{"GrandparentMoved",
                                                    [](GameObject&, GameObject&, GameObject& s, GameObject&) {
                                                        s.transform().translate({0, 0, 5});
                                                    },
                                                    14.0f},
                                           MoveCase{"ParentScaled",
                                                    [](GameObject&, GameObject& h, GameObject&, GameObject&) {
                                                        h.transform().setLocalScale({2, 2, 2});
                                                    },
                                                    18.0f},
                                           MoveCase{
                                               "ReparentedKeepingLocalPose",
                                               [](GameObject& w, GameObject&, GameObject&, GameObject& o) {
                                                   w.transform().setParent(&o.transform(), false);
                                               },
                                               29.0f},
                                           MoveCase{"MovedWhileSwitchedOffThenReenabled",
                                                    [](GameObject& w, GameObject&, GameObject&, GameObject&) {
                                                        w.getComponent<BoxCollider>()->setEnabled(false);
                                                        w.transform().setPosition({0, 0, 3});
                                                        w.getComponent<BoxCollider>()->setEnabled(true);
                                                    },
                                                    2.0f},
                                           MoveCase{"AncestorMovedWhileHiddenThenShown",
                                                    [](GameObject&, GameObject&, GameObject& s, GameObject&) {
                                                        s.setActive(false);
                                                        s.transform().setPosition({0, 0, 30});
                                                        s.setActive(true);
                                                    },
                                                    39.0f}),
                         [](const ::testing::TestParamInfo<MoveCase>& param) { return param.param.name; });

TEST_F(PhysicsTest, ColliderFollowsTheParentItWasMovedUnderInLaterSteps) {
    GameObject& holder = object("Holder", {0, 0, 0});
    GameObject& wall = box("Wall", {0, 0, 10}, {2, 2, 2}, false, &holder);
    GameObject& other = object("Other", {0, 0, 20});
    steps(1);
    wall.transform().setParent(&other.transform());
    steps(1);
    other.transform().setPosition({0, 0, 17});
    holder.transform().setPosition({0, 0, 40}); // its former parent no longer carries it
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
}

/// What happens to an object's colliders before it moves. The object carries boxes at x -4, 0 and 4
/// (`boxes`, in that order); the case may switch them, remove them or add another one at x 8.
struct SharedObjectCase {
    std::string name;
    std::function<void(Scene& scene, GameObject& wall, std::vector<BoxCollider*>& boxes)> before;
    std::vector<float> solidAt; ///< the x of every box that should be there after the move
};

void PrintTo(const SharedObjectCase& c, std::ostream* out) {
    *out << c.name;
}

class CollidersOnOneObjectTest : public PhysicsTest,
                                 public ::testing::WithParamInterface<SharedObjectCase> {};

TEST_P(CollidersOnOneObjectTest, EveryColliderOnTheObjectMovesWithIt) {
    GameObject& wall = object("Wall", {0, 0, 10});
    std::vector<BoxCollider*> boxes;
    for (const float x : {-4.0f, 0.0f, 4.0f}) {
        auto& collider = wall.addComponent<BoxCollider>();
        collider.setCenter({x, 0, 0});
        collider.setSize({2, 2, 2});
        boxes.push_back(&collider);
    }
    steps(2);
    GetParam().before(scene(), wall, boxes);
    steps(1);
    wall.transform().setPosition({0, 0, 20});
    steps(1);

    for (const float x : {-4.0f, 0.0f, 4.0f, 8.0f}) {
        const bool solid =
            std::find(GetParam().solidAt.begin(), GetParam().solidAt.end(), x) != GetParam().solidAt.end();
        RaycastHit hit;
        const bool hitSomething = world().raycast({x, 0, 0}, {0, 0, 1}, 100, hit);
        EXPECT_EQ(hitSomething, solid) << "a ray at x " << x;
        if (solid && hitSomething) {
            EXPECT_NEAR(hit.distance, 19.0f, 1e-3f) << "the box at x " << x << " stayed behind";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    ByCode, CollidersOnOneObjectTest,
    ::testing::Values(
        SharedObjectCase{"AllStay", [](Scene&, GameObject&, std::vector<BoxCollider*>&) {}, {-4, 0, 4}},
        SharedObjectCase{"FirstSwitchedOffAndOn",
                         [](Scene&, GameObject&, std::vector<BoxCollider*>& b) {
                             b[0]->setEnabled(false);
                             b[0]->setEnabled(true);
                         },
                         {-4, 0, 4}},
        SharedObjectCase{"MiddleSwitchedOff",
                         [](Scene&, GameObject&, std::vector<BoxCollider*>& b) { b[1]->setEnabled(false); },
                         {-4, 4}},
        SharedObjectCase{"FirstRemoved",
                         [](Scene& s, GameObject&, std::vector<BoxCollider*>& b) { s.destroyNow(*b[0]); },
                         {0, 4}},
        SharedObjectCase{"LastRemoved",
                         [](Scene& s, GameObject&, std::vector<BoxCollider*>& b) { s.destroyNow(*b[2]); },
                         {-4, 0}},
        SharedObjectCase{"AllButOneRemoved",
                         [](Scene& s, GameObject&, std::vector<BoxCollider*>& b) {
                             s.destroyNow(*b[0]);
                             s.destroyNow(*b[2]);
                         },
                         {0}},
        SharedObjectCase{"OneAdded",
                         [](Scene&, GameObject& w, std::vector<BoxCollider*>&) {
                             auto& added = w.addComponent<BoxCollider>();
                             added.setCenter({8, 0, 0});
                             added.setSize({2, 2, 2});
                         },
                         {-4, 0, 4, 8}}),
    [](const ::testing::TestParamInfo<SharedObjectCase>& param) { return param.param.name; });

// A collider that leaves its object alone on it must not leave a stale record behind: the one that
// remains moves alone, and one added later moves too.
TEST_F(PhysicsTest, ColliderLeftAloneOnItsObjectStillMoves) {
    GameObject& wall = box("Wall", {0, 0, 10}, {2, 2, 2});
    auto& second = wall.addComponent<SphereCollider>();
    second.setRadius(1);
    steps(1);
    scene().destroyNow(*wall.getComponent<BoxCollider>());
    wall.transform().setPosition({0, 0, 30});
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 29.0f, 1e-3f);
    EXPECT_EQ(hit.collider, &second);

    auto& third = wall.addComponent<BoxCollider>();
    third.setCenter({5, 0, 0});
    third.setSize({2, 2, 2});
    steps(1);
    wall.transform().setPosition({0, 0, 12});
    steps(1);
    ASSERT_TRUE(world().raycast({5, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 11.0f, 1e-3f);
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 11.0f, 1e-3f);
}

} // namespace
} // namespace orbit::test
