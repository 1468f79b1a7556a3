// Rigid bodies: force modes, drag, frozen axes, bodies moved by code (teleported or swept), and the
// velocity fields the state dump reads.

#include "PhysicsFixture.h"
#include "platform/scene/Reflection.h"

#include <cmath>

namespace orbit::test {
namespace {

// Shared by the force and the torque suites. In the torque suite the push of 10 is a torque about
// Y and expectedSpeed is read as a spin in radians per second.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    float expectedSpeed; ///< after one 0.02 s step, from rest, for a push of 10 along +X
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// ForceCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ForceCase& c, std::ostream* out) {
    *out << c.name;
}

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, OneStepChangesVelocityAsTheModeSays) {
    const ForceCase& c = GetParam();
    GameObject& ball = sphere("Ball", {0, 0, 0}, 0.5f);
    Rigidbody& rb = body(ball, c.mass);
    steps(1);
    rb.addForce({10, 0, 0}, c.mode);
    steps(1);

    // The tolerance is relative above a speed of 1 and absolute below it: 2e-3 for the expected
    // 20, but 1e-4 for the expected 0.1.
    EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4f * std::max(1.0f, c.expectedSpeed));
    EXPECT_FLOAT_EQ(rb.velocity().y, 0.0f);
    // Collected forces are spent: the next step adds nothing.
    steps(1);
    // A force kept for a second step would show here: ForceLight would read 0.8 instead of 0.4.
    EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4f * std::max(1.0f, c.expectedSpeed));
}

// Force gives F / m * dt, so 10 / 0.5 * 0.02 = 0.4 and 10 / 2 * 0.02 = 0.1. Acceleration drops the
// mass: 10 * 0.02 = 0.2. Impulse drops the time instead: 10 / 2 = 5 and 10 / 0.5 = 20.
// VelocityChange drops both and adds the 10 as it is.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"ForceLight", ForceMode::Force, 0.5f, 0.4f},
                      ForceCase{"ForceHeavy", ForceMode::Force, 2.0f, 0.1f},
                      ForceCase{"AccelerationIgnoresMass", ForceMode::Acceleration, 2.0f, 0.2f},
                      ForceCase{"ImpulseHeavy", ForceMode::Impulse, 2.0f, 5.0f},
                      ForceCase{"ImpulseLight", ForceMode::Impulse, 0.5f, 20.0f},
                      ForceCase{"VelocityChangeIgnoresMass", ForceMode::VelocityChange, 2.0f, 10.0f}),
    [](const ::testing::TestParamInfo<ForceCase>& param) { return std::string(param.param.name); });

class TorqueModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(TorqueModeTest, OneStepChangesSpinAsTheModeSays) {
    // A solid ball of radius 0.5: inertia 0.4 m r² = 0.1 m. Expected values are for a torque of 10.
    const ForceCase& c = GetParam();
    // The radius is tied to the table below: another radius changes the inertia, and with it the
    // expected spin of the Force and Impulse cases.
    GameObject& ball = sphere("Ball", {0, 0, 0}, 0.5f);
    Rigidbody& rb = body(ball, c.mass);
    steps(1);
    rb.addTorque({0, 10, 0}, c.mode);
    steps(1);

    EXPECT_NEAR(rb.angularVelocity().y, c.expectedSpeed, 1e-3f * std::max(1.0f, c.expectedSpeed));
}

// With 2 kg the inertia is 0.1 * 2 = 0.2. Torque gives 10 / 0.2 * 0.02 = 1 and the angular impulse
// 10 / 0.2 = 50. The other two modes ignore inertia: 10 * 0.02 = 0.2, and 10 unchanged.
INSTANTIATE_TEST_SUITE_P(
    Modes, TorqueModeTest,
    ::testing::Values(ForceCase{"Torque", ForceMode::Force, 2.0f, 1.0f},
                      ForceCase{"AngularAcceleration", ForceMode::Acceleration, 2.0f, 0.2f},
                      ForceCase{"AngularImpulse", ForceMode::Impulse, 2.0f, 50.0f},
                      ForceCase{"SpinChange", ForceMode::VelocityChange, 2.0f, 10.0f}),
    [](const ::testing::TestParamInfo<ForceCase>& param) { return std::string(param.param.name); });

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, DragSlowsByOneOverOnePlusDragTimesStep) {
    // Strong drags too: a per-second damping form loses them to float precision and stops bodies dead.
    for (const float drag : {5.0f, 20.0f, 30.0f, 200.0f}) {
        GameObject& ball = sphere("Ball", {0, 0, 0}, 0.5f);
        Rigidbody& rb = body(ball);
        rb.drag = drag;
        rb.angularDrag = drag;
        rb.setVelocity({10, 0, 0});
        rb.setAngularVelocity({0, 1, 0});
        steps(1);
        // The implicit form stays positive for any drag. At drag 200 it keeps 1 / (1 + 4) = 0.2 of
        // the speed, whereas 1 - drag * step would be -3 and turn the body round.
        const float keep = 1.0f / (1.0f + drag * kStep);
        EXPECT_NEAR(rb.velocity().x, 10.0f * keep, 1e-3f) << "drag " << drag;
        EXPECT_NEAR(rb.angularVelocity().y, keep, 1e-4f) << "drag " << drag;
        steps(1);
        // The second step scales what the first one left, hence the square: at drag 200 the speed
        // goes 10, 2, 0.4.
        EXPECT_NEAR(rb.velocity().x, 10.0f * keep * keep, 1e-3f) << "drag " << drag;
        // The next round puts its ball in the same place, and two overlapping balls would push
        // each other apart and spoil the speeds.
        scene().destroyNow(ball);
    }
}

TEST_F(RigidbodyTest, GravityPullsOnlyBodiesThatUseIt) {
    Rigidbody& falling = body(sphere("Falling", {0, 0, 0}, 0.5f));
    falling.useGravity = true;
    Rigidbody& floating = body(sphere("Floating", {5, 0, 0}, 0.5f));
    steps(50); // one second

    EXPECT_NEAR(falling.velocity().y, -9.81f, 0.01f);
    // The wide tolerance covers the stepwise integration. Updating the velocity before the
    // position falls 9.81 * 0.0004 * (1 + 2 + ... + 50) = 5.00 m, against 4.905 m by the exact
    // formula.
    EXPECT_NEAR(falling.position().y, -0.5f * 9.81f, 0.15f);
    // Compared exactly, because a body that no force acts on should not pick up even a rounding
    // error.
    EXPECT_EQ(floating.velocity(), Vector3::Zero());
    EXPECT_EQ(floating.position(), Vector3(5, 0, 0));
}

TEST_F(RigidbodyTest, FrozenRotationHoldsUnderOffCentreHitsAndContacts) {
    GameObject& crate = box("Crate", {0, 3, 0}, {1, 1, 1});
    Rigidbody& rb = body(crate);
    rb.useGravity = true;
    rb.freezeRotationX = rb.freezeRotationY = rb.freezeRotationZ = true;
    // The ramp has no Rigidbody, so it stays put. Its 30 degree tilt about Z gives a landing crate
    // an uneven contact, which would tip an unfrozen one about Z.
    box("Ramp", {0, 0, 0}, {4, 1, 4}).transform().setEulerAngles({0, 0, 30});
    steps(1);
    // The hit is off centre on two axes: the arm (0.5, 0.5, 0) crossed with (0, 0, 5) gives an
    // angular impulse of (2.5, -2.5, 0). Together with the ramp contact this tries all three
    // frozen axes.
    rb.addForceAtPosition({0, 0, 5}, crate.transform().position() + Vector3{0.5f, 0.5f, 0},
                          ForceMode::Impulse);
    steps(100);

    EXPECT_EQ(crate.transform().rotation(), Quaternion::Identity());
    EXPECT_EQ(rb.angularVelocity(), Vector3::Zero());
    EXPECT_GT(std::fabs(rb.velocity().z) + std::fabs(crate.transform().position().z), 0.1f); // it did move
}

TEST_F(RigidbodyTest, FreezingOneAxisLeavesTheOthersFree) {
    Rigidbody& rb = body(sphere("Ball", {0, 0, 0}, 0.5f));
    rb.freezeRotationY = true;
    rb.freezePositionX = true;
    steps(1);
    // Each push has one frozen and one free component of the same size, so a freeze that blocks
    // too much fails as surely as one that blocks too little.
    rb.addTorque({1, 1, 0}, ForceMode::VelocityChange);
    rb.addForce({1, 1, 0}, ForceMode::VelocityChange);
    steps(10);

    EXPECT_NEAR(rb.angularVelocity().x, 1.0f, 1e-4f);
    EXPECT_EQ(rb.angularVelocity().y, 0.0f);
    EXPECT_EQ(rb.velocity().x, 0.0f);
    EXPECT_NEAR(rb.velocity().y, 1.0f, 1e-4f);
    EXPECT_EQ(rb.position().x, 0.0f);
}

TEST_F(RigidbodyTest, TransformMovedByCodeTeleportsAndKeepsVelocity) {
    GameObject& ball = sphere("Ball", {0, 0, 0}, 0.5f);
    Rigidbody& rb = body(ball);
    rb.setVelocity({1, 0, 0});
    steps(5);
    // The position is set on the transform and not on the body, so the next step has to notice the
    // change and carry it over to physics.
    ball.transform().setPosition({100, 0, 0});
    steps(1);

    // The step that takes over the new position also integrates the kept velocity: 100 + 1 * 0.02
    // = 100.02.
    EXPECT_NEAR(ball.transform().position().x, 100.0f + 1.0f * kStep, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-6f);
}

TEST_F(RigidbodyTest, TeleportIntoATriggerIsSeenAtTheNextStep) {
    ContactRecorder& zoneLog = recorder(box("Zone", {50, 0, 0}, {2, 2, 2}, true));
    GameObject& ball = sphere("Ball", {0, 0, 0}, 0.5f);
    body(ball);
    steps(2);
    ball.transform().setPosition({50, 0, 0});
    steps(1);

    EXPECT_EQ(zoneLog.count("TriggerEnter"), 1);
}

TEST_F(RigidbodyTest, KinematicBodyMovedByCodePushesDynamicOnes) {
    GameObject& pusher = box("Pusher", {-2, 0, 0}, {1, 2, 2});
    Rigidbody& kinematic = body(pusher);
    kinematic.isKinematic = true;
    GameObject& ball = sphere("Ball", {0, 0, 0}, 0.5f);
    Rigidbody& rb = body(ball);
    steps(1);

    // 5 m/s along +X, moved through the transform every step as game code would.
    for (int i = 0; i < 40; ++i) {
        // The pusher's front starts at x = -1.5 and the ball's near side at -0.5. At 0.1 m a step
        // they meet after about ten steps, which leaves some thirty for pushing.
        pusher.transform().setPosition(pusher.transform().position() + Vector3{5 * kStep, 0, 0});
        steps(1);
    }

    EXPECT_GT(rb.velocity().x, 4.0f);
    // Touching centres are 0.5 + 0.5 = 1 m apart; 0.9 allows for a little penetration while still
    // proving that the ball is in front.
    EXPECT_GT(ball.transform().position().x, pusher.transform().position().x + 0.9f);
    EXPECT_NEAR(kinematic.velocity().x, 5.0f, 1e-3f); // Bullet's swept velocity, mirrored for the dump
    EXPECT_NEAR(pusher.transform().position().x, -2.0f + 40 * 5 * kStep, 1e-4f); // never moved by physics
}

TEST_F(RigidbodyTest, BodyAsChildFollowsAndWritesBackThroughItsParent) {
    GameObject& holder = object("Holder", {10, 0, 0});
    holder.transform().setLocalScale({2, 2, 2});
    GameObject& ball = sphere("Ball", {10, 0, 0}, 0.25f, false, &holder);
    Rigidbody& rb = body(ball);
    rb.setVelocity({0, 1, 0});
    steps(50);

    EXPECT_NEAR(ball.transform().position().y, 1.0f, 1e-3f);
    // The body moves 1 m in world space in 50 steps. The parent's scale of 2 halves that in local
    // space, so writing the world position straight into the local one would fail here.
    EXPECT_NEAR(ball.transform().localPosition().y, 0.5f, 1e-3f);
    EXPECT_NEAR(rb.velocity().y, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, VelocityFieldsMirrorTheBodyForTheDump) {
    Rigidbody& rb = body(sphere("Ball", {0, 0, 0}, 0.5f));
    rb.useGravity = true;
    steps(10);

    const ComponentType* type = ComponentTypes::find("Rigidbody");
    ASSERT_NE(type, nullptr);
    const FieldInfo* velocity = type->findField("velocity");
    ASSERT_NE(velocity, nullptr);
    // Read through the reflected address instead of the accessor. The cast is valid only while the
    // field is stored as a Vector3.
    const Vector3 shown = *static_cast<const Vector3*>(velocity->address(rb));
    EXPECT_EQ(shown, rb.velocity());
    EXPECT_NEAR(shown.y, -9.81f * 10 * kStep, 1e-3f);

    // A value written into the field from outside (a scripted set) reaches the body at the next step.
    *static_cast<Vector3*>(velocity->address(rb)) = Vector3{3, 0, 0};
    // Gravity has to be off for this step, or it would add -9.81 * 0.02 = -0.196 to the written Y
    // velocity of 0.
    rb.useGravity = false;
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 3.0f, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, RemovingTheBodyLeavesItsCollidersStatic) {
    GameObject& crate = box("Crate", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rb = body(crate);
    rb.setVelocity({1, 0, 0});
    steps(5);
    // Destroys the component and not the crate, so rb must not be used after this line.
    scene().destroyNow(rb);
    const Vector3 where = crate.transform().position();
    steps(5);

    EXPECT_EQ(crate.transform().position(), where);
    RaycastHit hit;
    // Cast straight down at the place where the crate stopped: a hit shows that the collider is
    // still in the physics world and did not go with the body.
    ASSERT_TRUE(world().raycast({where.x, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.collider->gameObject().name(), "Crate");
}

} // namespace
} // namespace orbit::test
