// Values that make no physical sense: each is reported once with the object and the value, a safe value
// is used instead, and the world keeps running without producing NaN.

#include "PhysicsFixture.h"
#include "platform/physics/SpringJoint.h"

#include <cmath>
#include <gmock/gmock.h>
#include <limits>

namespace orbit::test {
namespace {

using ::testing::HasSubstr;

// Runs a small physics scene in which one value of a falling, spring-held ball is spoiled, then
// checks the error list and the ball's state. A table row supplies the spoiling function and the
// text its error must contain, so a new bad value needs only a new row. The second group of tests
// loads scenes from JSON instead: one checks that component fields and start velocity reach the
// components and the world, the other that an unknown field makes the load fail.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct BadValueCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; they can
    // still use kNaN because it lives at namespace scope.
    void (*spoil)(GameObject& ball); ///< sets the bad value on the ball (sphere collider, body, joint)
    const char* mentions;            ///< a fragment the error line must contain
};

// GoogleTest finds this by argument type and prints the case name in failure messages instead of
// the struct's raw bytes.
void PrintTo(const BadValueCase& c, std::ostream* out) {
    *out << c.name;
}

class BadValueTest : public PhysicsTest, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(BadValueTest, IsReportedOnceAndTheWorldStaysFinite) {
    const BadValueCase& c = GetParam();
    GameObject& ball = sphere("Ball", {3, 0, 0}, 0.5f);
    Rigidbody& rb = body(ball);
    rb.useGravity = true;
    SpringJoint& joint = ball.addComponent<SpringJoint>();
    joint.autoConfigureConnectedAnchor = false;
    // The RangeUpsideDown case relies on this limit: it sets minDistance to 5, above the maximum
    // of 1, and expects the error to mention maxDistance.
    joint.maxDistance = 1.0f;
    // The floor's top is at y = -1.5 and the ball's lowest point starts at -0.5, so gravity has a
    // 1 m gap to close.
    box("Floor", {0, -2, 0}, {10, 1, 10});
    // One step with valid values first, so the bad value arrives as a change to a running world
    // and not as part of the setup.
    steps(1);
    c.spoil(ball);
    steps(100);

    std::vector<std::string> found = errors();
    // A hundred steps have run since the change, so a report repeated on each step would fail
    // here. The assertion also ends the test before found[0] is read from an empty list.
    ASSERT_EQ(found.size(), 1u) << (found.empty() ? "" : found.back());
    EXPECT_THAT(found[0], HasSubstr("'Ball'"));
    EXPECT_THAT(found[0], HasSubstr(c.mentions));
    const Vector3 position = ball.transform().position();
    EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z));
    // One NaN or infinite component makes the magnitude non-finite too, so a single check covers
    // all three.
    EXPECT_TRUE(std::isfinite(rb.velocity().magnitude()));
}

INSTANTIATE_TEST_SUITE_P(
    Values, BadValueTest,
    ::testing::Values(
        BadValueCase{"ZeroMass", [](GameObject& b) { b.getComponent<Rigidbody>()->mass = 0; }, "mass"},
        BadValueCase{"NegativeMass", [](GameObject& b) { b.getComponent<Rigidbody>()->mass = -2; }, "mass"},
        BadValueCase{"NaNMass", [](GameObject& b) { b.getComponent<Rigidbody>()->mass = kNaN; }, "mass"},
        BadValueCase{"NegativeDrag", [](GameObject& b) { b.getComponent<Rigidbody>()->drag = -1; }, "drag"},
        BadValueCase{"NaNAngularDrag", [](GameObject& b) { b.getComponent<Rigidbody>()->angularDrag = kNaN; },
                     "angularDrag"},
        BadValueCase{"NaNCentreOfMass",
                     [](GameObject& b) {
                         b.getComponent<Rigidbody>()->centerOfMass = {kNaN, 0, 0};
                     },
                     "centerOfMass"},
        BadValueCase{"NegativeRadius", [](GameObject& b) { b.getComponent<SphereCollider>()->setRadius(-1); },
                     "radius"},
        BadValueCase{"NaNRadius", [](GameObject& b) { b.getComponent<SphereCollider>()->setRadius(kNaN); },
                     "radius"},
        BadValueCase{"NegativeBoxSize",
                     [](GameObject& b) {
                         // The sphere is switched off so that the box with the bad size is the
                         // ball's only enabled collider.
                         b.getComponent<SphereCollider>()->setEnabled(false);
                         b.addComponent<BoxCollider>().setSize({1, -1, 1});
                     },
                     "size"},
        BadValueCase{"CapsuleAxis",
                     [](GameObject& b) {
                         b.getComponent<SphereCollider>()->setEnabled(false);
                         // Directions are axis indices, with 2 lying along z, so 3 is the first
                         // value past the end.
                         b.addComponent<CapsuleCollider>().setDirection(3);
                     },
                     "direction"},
        BadValueCase{"NegativeSpring", [](GameObject& b) { b.getComponent<SpringJoint>()->spring = -5; },
                     "spring"},
        BadValueCase{"ZeroMassScale", [](GameObject& b) { b.getComponent<SpringJoint>()->massScale = 0; },
                     "massScale"},
        BadValueCase{"RangeUpsideDown", [](GameObject& b) { b.getComponent<SpringJoint>()->minDistance = 5; },
                     "maxDistance"},
        BadValueCase{"NaNVelocity",
                     [](GameObject& b) {
                         b.getComponent<Rigidbody>()->setVelocity({kNaN, 0, 0});
                     },
                     "setVelocity"},
        BadValueCase{
            "InfiniteForce",
            [](GameObject& b) {
                // Velocity and force go in through calls, so these last two rows expect the
                // method's name in the error instead of a field's.
                b.getComponent<Rigidbody>()->addForce({std::numeric_limits<float>::infinity(), 0, 0});
            },
            "addForce"}),
    [](const ::testing::TestParamInfo<BadValueCase>& param) { return std::string(param.param.name); });

TEST(PhysicsSceneFileTest, ComponentsLoadFromSceneFilesAndShowInTheDump) {
    EngineFixture fixture;
    fixture.load("Drop", R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
        {"name": "Crate", "position": [0, 3, 0],
         "components": [{"type": "Rigidbody", "mass": 2, "drag": 0.5, "freezeRotationY": true,
                         "velocity": [1, 0, 0]},
                        {"type": "CapsuleCollider", "radius": 0.25, "height": 1.5, "direction": 2},
                        {"type": "SphereCollider", "isTrigger": true, "radius": 2}]}]})");
    GameObject* crate = fixture.scene().findObject("Crate");
    ASSERT_NE(crate, nullptr);
    Rigidbody* rb = crate->getComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass, 2.0f);
    EXPECT_TRUE(rb->freezeRotationY);
    EXPECT_TRUE(crate->getComponent<SphereCollider>()->isTrigger());
    EXPECT_EQ(crate->getComponent<CapsuleCollider>()->direction(), 2);

    // Drag of 0.5 over 0.02 s takes about 1% off the start velocity of 1, which leaves x well
    // above the 0.9 checked below.
    fixture.frames(1, 0.02f);
    EXPECT_FALSE(fixture.engine().log().contains("on 'Crate'"));
    EXPECT_GT(rb->velocity().x, 0.9f); // the scene's start velocity, slowed a little by drag
    EXPECT_LT(rb->velocity().y, 0.0f); // falling
    // The floor's box, the crate's capsule and its trigger sphere: triggers count as well. The
    // floor has no Rigidbody, so the crate is the only body.
    EXPECT_EQ(PhysicsWorld::of(fixture.engine())->colliderCount(), 3u);
    EXPECT_EQ(PhysicsWorld::of(fixture.engine())->bodyCount(), 1u);
}

TEST(PhysicsSceneFileTest, UnknownFieldIsALoadErrorNamingIt) {
    EngineFixture fixture;
    fixture.addScene("Bad", R"({"objects": [
        {"name": "Crate", "components": [{"type": "Rigidbody", "weight": 2}]}]})");
    // A single unknown field fails the load of the whole scene; it is not skipped.
    EXPECT_FALSE(fixture.engine().scenes().loadNow("Bad"));
    EXPECT_TRUE(fixture.engine().log().contains("weight"));
}

} // namespace
} // namespace orbit::test
