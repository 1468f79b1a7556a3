// Collision enter and leave between solid colliders: one pair per pair of colliders, the other side
// described from the receiver's point of view.

#include "PhysicsFixture.h"

#include <gmock/gmock.h>

namespace orbit::test {
namespace {

using ::testing::ElementsAre;

class CollisionTest : public PhysicsTest {
protected:
    // A 10 m floor whose top is at y = 0 and a 0.5 m ball dropped onto it under gravity.
    void SetUp() override {
        floor_ = &box("Floor", {0, -0.5f, 0}, {10, 1, 10});
        floorLog_ = &recorder(*floor_);
        ball_ = &sphere("Ball", {0, 2, 0}, 0.5f);
        ballBody_ = &body(*ball_);
        ballBody_->useGravity = true;
        ballLog_ = &recorder(*ball_);
    }

    GameObject* floor_ = nullptr;
    ContactRecorder* floorLog_ = nullptr;
    GameObject* ball_ = nullptr;
    Rigidbody* ballBody_ = nullptr;
    ContactRecorder* ballLog_ = nullptr;
};

TEST_F(CollisionTest, LandingEntersOnceAndRestingStaysTouching) {
    steps(150); // falls about 1.5 m, then rests for two seconds

    EXPECT_THAT(floorLog_->summary(), ElementsAre("CollisionEnter:Ball"));
    EXPECT_THAT(ballLog_->summary(), ElementsAre("CollisionEnter:Floor"));
    EXPECT_NEAR(ball_->transform().position().y, 0.5f, 0.02f);
}

TEST_F(CollisionTest, EachSideSeesTheOther) {
    steps(60);
    const auto* floorSees = floorLog_->first("CollisionEnter");
    const auto* ballSees = ballLog_->first("CollisionEnter");
    ASSERT_NE(floorSees, nullptr);
    ASSERT_NE(ballSees, nullptr);

    EXPECT_EQ(floorSees->otherBody, "Ball");
    EXPECT_EQ(ballSees->otherBody, ""); // the floor is static
    // The ball was falling: seen from the floor, the other side moves down; from the ball, the floor up.
    EXPECT_LT(floorSees->relativeVelocity.y, -1.0f);
    EXPECT_GT(ballSees->relativeVelocity.y, 1.0f);
    ASSERT_FALSE(floorSees->contacts.empty());
    for (const Vector3& contact : floorSees->contacts) {
        EXPECT_NEAR(contact.y, 0.0f, 0.05f);
        EXPECT_NEAR(contact.x, 0.0f, 0.05f);
    }
}

TEST_F(CollisionTest, LiftingAwayLeavesOnce) {
    steps(100);
    ballBody_->useGravity = false;
    ballBody_->setVelocity({0, 3, 0});
    steps(30);
    ball_->transform().setPosition({0, 50, 0});
    steps(30);

    EXPECT_THAT(floorLog_->summary(), ElementsAre("CollisionEnter:Ball", "CollisionExit:Ball"));
    EXPECT_THAT(ballLog_->summary(), ElementsAre("CollisionEnter:Floor", "CollisionExit:Floor"));
    EXPECT_TRUE(floorLog_->entries.back().contacts.empty());
}

TEST_F(CollisionTest, ThePartOfACompoundBodyThatTouchesIsNamed) {
    // A second ball above the first, as a child: only the lower one reaches the floor.
    GameObject& top = sphere("Top", {0, 3, 0}, 0.5f, false, ball_);
    ContactRecorder& topLog = recorder(top);

    steps(150);

    EXPECT_THAT(floorLog_->summary(), ElementsAre("CollisionEnter:Ball"));
    EXPECT_TRUE(topLog.entries.empty());
    // The two balls make one body: it stands upright on the lower one (or has toppled onto the floor,
    // in which case Top would have entered too).
    EXPECT_NEAR(top.transform().position().y, 1.5f, 0.05f);
}

TEST_F(CollisionTest, ChildColliderReportsToItsObjectAndToTheBodys) {
    // The ball's collider moves to a child object: the floor's view names the child, and both the child
    // and the body's object hear the contact.
    scene().destroyNow(*ball_->getComponent<SphereCollider>());
    GameObject& shell = sphere("Shell", ball_->transform().position(), 0.5f, false, ball_);
    ContactRecorder& shellLog = recorder(shell);

    steps(60);

    EXPECT_THAT(floorLog_->summary(), ElementsAre("CollisionEnter:Shell"));
    EXPECT_THAT(shellLog.summary(), ElementsAre("CollisionEnter:Floor"));
    EXPECT_THAT(ballLog_->summary(), ElementsAre("CollisionEnter:Floor"));
    EXPECT_EQ(floorLog_->entries[0].otherBody, "Ball");
}

TEST_F(CollisionTest, RemovingTheBallWhileTouchingSendsTheLeave) {
    steps(100);
    scene().destroy(*ball_);
    steps(2);

    EXPECT_THAT(floorLog_->summary(), ElementsAre("CollisionEnter:Ball", "CollisionExit:Ball"));
}

TEST_F(CollisionTest, KinematicBodiesDoNotCollideWithStatics) {
    ballBody_->isKinematic = true;
    ball_->transform().setPosition({0, 0, 0}); // sunk halfway into the floor
    steps(5);

    EXPECT_TRUE(floorLog_->entries.empty());
    EXPECT_EQ(ball_->transform().position(), Vector3(0, 0, 0));
}

} // namespace
} // namespace orbit::test
