// The spring joint: slack inside [minDistance, maxDistance], a spring towards the nearer bound outside
// it, integrated implicitly so that the grapple's very stiff spring stays stable at the 0.02 s step.

#include "platform/physics/SpringJoint.h"

#include "PhysicsFixture.h"

#include <cmath>

namespace orbit::test {
namespace {

class SpringJointTest : public PhysicsTest {
protected:
    /// A free 1 kg ball at `position` tied by a joint to the fixed world point `point`.
    SpringJoint& tie(Vector3 position, Vector3 point, float minDistance, float maxDistance, float spring,
                     float damper, float massScale = 1.0f) {
        ball_ = &sphere("Ball", position, 0.5f);
        rb_ = &body(*ball_);
        SpringJoint& joint = ball_->addComponent<SpringJoint>();
        joint.autoConfigureConnectedAnchor = false;
        joint.connectedAnchor = point;
        joint.minDistance = minDistance;
        joint.maxDistance = maxDistance;
        joint.spring = spring;
        joint.damper = damper;
        joint.massScale = massScale;
        return joint;
    }

    GameObject* ball_ = nullptr;
    Rigidbody* rb_ = nullptr;
};

struct RangeCase {
    const char* name;
    float distance; ///< start distance from the point, along +X
    float pull;     ///< expected sign of the velocity change along +X: -1 inwards, 0 none, +1 outwards
};

void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << c.name;
}

class SpringRangeTest : public SpringJointTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(SpringRangeTest, PullsOnlyOutsideTheRangeTowardsTheNearerBound) {
    const RangeCase& c = GetParam();
    tie({c.distance, 0, 0}, {0, 0, 0}, 4.0f, 6.0f, 50.0f, 1.0f);
    steps(1);

    const Vector3 v = rb_->velocity();
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
    if (c.pull == 0) {
        EXPECT_EQ(v.x, 0.0f);
    } else {
        EXPECT_GT(v.x * c.pull, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, SpringRangeTest,
    ::testing::Values(RangeCase{"InsideTheRange", 5.0f, 0}, RangeCase{"AtTheMaximum", 6.0f, 0},
                      RangeCase{"AtTheMinimum", 4.0f, 0}, RangeCase{"BeyondTheMaximum", 8.0f, -1},
                      RangeCase{"WithinTheMinimum", 2.0f, +1}),
    [](const ::testing::TestParamInfo<RangeCase>& param) { return std::string(param.param.name); });

TEST_F(SpringJointTest, GrappleSpringSettlesIntoItsRangeWithoutBlowingUp) {
    // The grapple's joint: 40 m from the point, range 10 to 10.4, spring 2000.5, damper 7, mass scale 4.5.
    tie({40, 0, 0}, {0, 0, 0}, 10.0f, 10.4f, 2000.5f, 7.0f, 4.5f);
    // The stretch of 29.6 m holds far more energy than the step can follow: it is taken up mostly as a
    // position correction, so the rocket is reeled in within a few steps but never flung, and in any case
    // the joint cannot give more speed than the undamped spring's own bound w * C0, w = sqrt(k K).
    const float energyBound = std::sqrt(2000.5f * 4.5f) * (40.0f - 10.4f);
    float farthest = 0.0f;
    float fastest = 0.0f;
    float fastestLate = 0.0f;
    for (int i = 0; i < 500; ++i) { // 10 s
        steps(1);
        const Vector3 position = ball_->transform().position();
        const float speed = rb_->velocity().magnitude();
        ASSERT_TRUE(std::isfinite(position.x) && std::isfinite(speed)) << "step " << i;
        farthest = std::max(farthest, position.magnitude());
        fastest = std::max(fastest, speed);
        if (i >= 50) {
            fastestLate = std::max(fastestLate, speed);
        }
    }

    EXPECT_LE(farthest, 40.0f);
    EXPECT_LT(fastest, 200.0f);
    EXPECT_LT(fastest, energyBound);
    EXPECT_LT(fastestLate, 1.0f); // after the first second it has come to rest
    const float distance = ball_->transform().position().magnitude();
    EXPECT_GE(distance, 10.0f - 0.05f);
    EXPECT_LE(distance, 10.4f + 0.05f);
}

TEST_F(SpringJointTest, SoftSpringStillSwingsLikeASpring) {
    // 100 N/m on 1 kg is well within what the step resolves: hit at 5 m/s it stretches about v / w = 0.5 m
    // (a little less: backward Euler damps), then comes back through its rest point.
    SpringJoint& joint = tie({0, 0, 0}, {0, 0, 0}, 0.0f, 0.0f, 100.0f, 0.0f);
    (void)joint;
    rb_->setVelocity({5, 0, 0});
    float farthest = 0.0f;
    float backmost = 0.0f;
    for (int i = 0; i < 50; ++i) {
        steps(1);
        farthest = std::max(farthest, ball_->transform().position().x);
        backmost = std::min(backmost, ball_->transform().position().x);
    }
    EXPECT_GT(farthest, 0.4f);
    EXPECT_LT(farthest, 0.5f);
    EXPECT_LT(backmost, -0.2f);
}

TEST_F(SpringJointTest, SwingsRoundThePointKeepingItsDistance) {
    // Inside the range with a sideways speed: the body circles, the spring catching it at the maximum.
    tie({10.2f, 0, 0}, {0, 0, 0}, 10.0f, 10.4f, 2000.5f, 7.0f, 4.5f);
    rb_->setVelocity({0, 0, 17});
    float nearest = 1e9f;
    float farthest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        steps(1);
        const float distance = ball_->transform().position().magnitude();
        nearest = std::min(nearest, distance);
        farthest = std::max(farthest, distance);
    }
    EXPECT_GT(nearest, 9.5f);
    EXPECT_LT(farthest, 11.0f);
    EXPECT_GT(rb_->velocity().magnitude(), 10.0f); // swinging, not stopped dead
}

TEST_F(SpringJointTest, RemovingTheJointEndsThePull) {
    SpringJoint& joint = tie({20, 0, 0}, {0, 0, 0}, 1.0f, 2.0f, 100.0f, 0.0f);
    steps(3);
    scene().destroyNow(joint);
    const Vector3 before = rb_->velocity();
    steps(10);

    EXPECT_LT(before.x, 0.0f);
    EXPECT_EQ(rb_->velocity(), before);
}

TEST_F(SpringJointTest, AutomaticAnchorStartsAtRest) {
    GameObject& ball = sphere("Ball", {3, 4, 0}, 0.5f);
    Rigidbody& rb = body(ball);
    SpringJoint& joint = ball.addComponent<SpringJoint>();
    joint.spring = 100.0f;
    steps(1);

    EXPECT_EQ(joint.connectedAnchor, Vector3(3, 4, 0));
    EXPECT_EQ(rb.velocity(), Vector3::Zero());

    // Pulled away, it is pulled back towards the anchored spot.
    rb.setVelocity({5, 0, 0});
    steps(25);
    EXPECT_LT(ball.transform().position().x, 3.5f);
}

TEST_F(SpringJointTest, ConnectedBodiesArePulledTogetherEqually) {
    GameObject& left = sphere("Left", {-5, 0, 0}, 0.5f);
    Rigidbody& leftBody = body(left);
    GameObject& right = sphere("Right", {5, 0, 0}, 0.5f);
    Rigidbody& rightBody = body(right);
    SpringJoint& joint = left.addComponent<SpringJoint>();
    joint.connectedBody = rightBody.ref<Rigidbody>();
    joint.autoConfigureConnectedAnchor = false;
    joint.maxDistance = 2.0f;
    joint.spring = 100.0f;
    steps(1);

    EXPECT_GT(leftBody.velocity().x, 0.0f);
    EXPECT_NEAR(leftBody.velocity().x, -rightBody.velocity().x, 1e-5f);
}

TEST_F(SpringJointTest, MassScaleMakesTheBodyAnswerAsIfLighter) {
    // The same stretch on a 4.5 kg ball with mass scale 4.5 moves it like a 1 kg ball with none.
    tie({8, 0, 0}, {0, 0, 0}, 0.0f, 6.0f, 50.0f, 1.0f);
    rb_->mass = 1.0f;
    GameObject& heavy = sphere("Heavy", {0, 0, 8}, 0.5f);
    Rigidbody& heavyBody = body(heavy, 4.5f);
    SpringJoint& scaled = heavy.addComponent<SpringJoint>();
    scaled.autoConfigureConnectedAnchor = false;
    scaled.maxDistance = 6.0f;
    scaled.spring = 50.0f;
    scaled.damper = 1.0f;
    scaled.massScale = 4.5f;
    steps(1);

    EXPECT_NEAR(heavyBody.velocity().z, rb_->velocity().x, 1e-4f);
}

} // namespace
} // namespace orbit::test
