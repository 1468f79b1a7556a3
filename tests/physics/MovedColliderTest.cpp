// A static collider is looked at only when its transform reports a change. Every way code can move it
// must reach the world at the next step: a move of the collider or of an ancestor, a new parent, a new
// scale, and changes made while it was switched off.

#include "physics/PhysicsFixture.h"

#include <functional>
#include <string>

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

} // namespace
} // namespace orbit::test
