// Fast, small bodies do not pass through thin colliders between two steps; slow or large ones are
// stepped as before.

#include "PhysicsFixture.h"

namespace orbit::test {
namespace {

struct FastCase {
    const char* name;
    float radius;       ///< of the moving ball (m)
    float speed;        ///< towards the wall (m/s)
    float wall;         ///< thickness of the wall (m)
    bool kinematicWall; ///< the wall is a body moved by code instead of a static collider
};

void PrintTo(const FastCase& c, std::ostream* out) {
    *out << c.name;
}

class FastBodyTest : public PhysicsTest, public ::testing::WithParamInterface<FastCase> {};

TEST_P(FastBodyTest, StopsAtTheWallInsteadOfPassingThrough) {
    const FastCase& c = GetParam();
    GameObject& wall = box("Wall", {0, 0, 10}, {4, 4, c.wall});
    if (c.kinematicWall) {
        body(wall).isKinematic = true;
    }
    GameObject& ball = sphere("Ball", {0, 0, 0}, c.radius);
    Rigidbody& rb = body(ball);
    rb.setVelocity({0, 0, c.speed});
    ContactRecorder& contacts = recorder(ball);
    steps(30);
    EXPECT_LT(ball.transform().position().z, 10.0f) << "the ball went through the wall";
    EXPECT_GT(ball.transform().position().z, 9.0f) << "the ball stopped short of the wall";
    EXPECT_GE(contacts.count("CollisionEnter"), 1);
}

TEST_F(PhysicsTest, AFastBallSlidesAlongTheFloorItTouches) {
    box("Floor", {0, -0.5f, 0}, {200, 1, 4});
    GameObject& ball = sphere("Ball", {-50, 0.075f, 0}, 0.1f);
    body(ball).setVelocity({100, 0, 0});
    steps(5);
    EXPECT_NEAR(ball.transform().position().x, -40.0f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Balls, FastBodyTest,
                         ::testing::Values(FastCase{"Pebble", 0.1f, 100.0f, 0.2f, false},
                                           FastCase{"Bullet", 0.05f, 400.0f, 0.1f, false},
                                           FastCase{"BallAtKinematicWall", 0.1f, 100.0f, 0.2f, true},
                                           FastCase{"SlowBall", 0.5f, 20.0f, 0.2f, false}),
                         [](const auto& each) { return std::string(each.param.name); });

} // namespace
} // namespace orbit::test
