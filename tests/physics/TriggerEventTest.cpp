// Trigger enter and leave: found from the shapes' overlap at the poses after each step, sent once per
// pair of colliders to both sides, and ended at once when one side goes away.

#include "PhysicsFixture.h"

#include <gmock/gmock.h>

namespace orbit::test {
namespace {

using ::testing::ElementsAre;

constexpr float kSpeed = 11.0f; // about the rocket's speed: fast enough that a step is 0.22 m
constexpr float kSide = 1.2f;   // how far the ball's path passes beside the zone's centre

class TriggerTest : public PhysicsTest {
protected:
    // A trigger ball of radius 1 at the origin and a ball of radius 0.5 flying along +X, 1.2 m to the side
    // of the centre. They overlap for |x| < 0.9, while their bounding boxes already overlap for |x| < 1.5:
    // only an exact overlap test gets the events right. The 15th step ends 3 cm short of the overlap.
    void SetUp() override {
        zone_ = &sphere("Zone", {0, 0, 0}, 1.0f, true);
        zoneLog_ = &recorder(*zone_);
        ball_ = &sphere("Ball", {-0.93f - 15 * kSpeed * kStep, 0, kSide}, 0.5f);
        ballBody_ = &body(*ball_);
        ballBody_->setVelocity({kSpeed, 0, 0});
        ballLog_ = &recorder(*ball_);
    }

    GameObject* zone_ = nullptr;
    ContactRecorder* zoneLog_ = nullptr;
    GameObject* ball_ = nullptr;
    Rigidbody* ballBody_ = nullptr;
    ContactRecorder* ballLog_ = nullptr;
};

TEST_F(TriggerTest, BodyFlyingThroughEntersOnceAndLeavesOnceOnBothSides) {
    steps(60);

    EXPECT_THAT(zoneLog_->summary(), ElementsAre("TriggerEnter:Ball", "TriggerExit:Ball"));
    EXPECT_THAT(ballLog_->summary(), ElementsAre("TriggerEnter:Zone", "TriggerExit:Zone"));
}

TEST_F(TriggerTest, EnterAndLeaveMatchTheOverlapAfterTheStep) {
    steps(60);

    // The events come in the first step whose end pose crosses each bound of |x| < 0.9: neither early
    // (bounding boxes, contact margins) nor a step late (overlaps read from the poses before the step).
    const auto* enter = ballLog_->first("TriggerEnter");
    const auto* exit = ballLog_->first("TriggerExit");
    ASSERT_NE(enter, nullptr);
    ASSERT_NE(exit, nullptr);
    const float step = kSpeed * kStep;
    EXPECT_GT(enter->position.x, -0.9f);
    EXPECT_LE(enter->position.x, -0.9f + step);
    EXPECT_GT(exit->position.x, 0.9f);
    EXPECT_LE(exit->position.x, 0.9f + step);
}

TEST_F(TriggerTest, TwoCollidersOfOneBodyAreTwoPairs) {
    // A second ball, a child of the first and 1 m behind it: the body now has two colliders.
    GameObject& tail = sphere("Tail", ball_->transform().position() + Vector3{-1, 0, 0}, 0.25f, false, ball_);
    ContactRecorder& tailLog = recorder(tail);

    steps(80);

    // The trigger sees each collider enter and leave; the body's object hears about both of its colliders,
    // the child's own object only about itself.
    EXPECT_THAT(zoneLog_->summary(), ElementsAre("TriggerEnter:Ball", "TriggerEnter:Tail", "TriggerExit:Ball",
                                                 "TriggerExit:Tail"));
    EXPECT_THAT(ballLog_->summary(), ElementsAre("TriggerEnter:Zone", "TriggerEnter:Zone", "TriggerExit:Zone",
                                                 "TriggerExit:Zone"));
    EXPECT_THAT(tailLog.summary(), ElementsAre("TriggerEnter:Zone", "TriggerExit:Zone"));
}

TEST_F(TriggerTest, TwoStaticCollidersNeverReportEachOther) {
    GameObject& wall = box("Wall", {0, 0, 0}, {1, 1, 1});
    ContactRecorder& wallLog = recorder(wall);
    ballBody_->setVelocity({0, 0, 0});

    steps(5);

    EXPECT_TRUE(wallLog.entries.empty());
    EXPECT_TRUE(zoneLog_->entries.empty());
}

TEST_F(TriggerTest, HandlerMayRemoveTheOtherObjectAtOnce) {
    // The zone swallows the ball the moment it enters; the ball's own enter is then stale and dropped, and
    // the zone hears the leave (from inside its own handler).
    zoneLog_->onEvent = [this](ContactRecorder&, Collider& other, const ContactRecorder::Entry& entry) {
        if (entry.kind == "TriggerEnter") {
            scene().destroyNow(other.gameObject());
        }
    };

    steps(30);

    EXPECT_THAT(zoneLog_->summary(), ElementsAre("TriggerEnter:Ball", "TriggerExit:Ball"));
    EXPECT_EQ(world().bodyCount(), 0u);
}

TEST_F(TriggerTest, DisabledComponentsAndInactiveObjectsGetNothing) {
    ContactRecorder& silent = recorder(*zone_);
    silent.setEnabled(false);
    GameObject& hidden = box("Hidden", {0, 0, 0}, {2, 2, 2}, true);
    ContactRecorder& hiddenLog = recorder(hidden);
    hidden.setActive(false);

    steps(60);

    EXPECT_TRUE(silent.entries.empty());
    EXPECT_TRUE(hiddenLog.entries.empty());
    EXPECT_EQ(zoneLog_->count("TriggerEnter"), 1); // the enabled recorder next to the silent one still hears
    EXPECT_THAT(ballLog_->summary(), ElementsAre("TriggerEnter:Zone", "TriggerExit:Zone"));
}

// Ways a collider can leave while it sits inside a trigger, and who must hear the leave.
struct RemovalCase {
    const char* name;
    bool removeBall; ///< the ball goes (else the zone goes)
    void (*remove)(Scene&, GameObject&);
    bool survives;       ///< the leaving object still exists afterwards (so its recorder can be read)
    bool ownObjectHears; ///< the leaving collider's own object is still active and hears it too
};

void PrintTo(const RemovalCase& c, std::ostream* out) {
    *out << c.name;
}

class TriggerRemovalTest : public TriggerTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(TriggerRemovalTest, SideThatRemainsHearsTheLeaveOnce) {
    const RemovalCase& c = GetParam();
    ballBody_->setVelocity({0, 0, 0});
    ball_->transform().setPosition({0, 0, 0});
    steps(2);
    ASSERT_EQ(zoneLog_->count("TriggerEnter"), 1);
    ASSERT_EQ(ballLog_->count("TriggerEnter"), 1);

    GameObject& leaving = c.removeBall ? *ball_ : *zone_;
    ContactRecorder& staying = c.removeBall ? *zoneLog_ : *ballLog_;
    ContactRecorder& gone = c.removeBall ? *ballLog_ : *zoneLog_;
    const std::size_t goneBefore = gone.entries.size();
    c.remove(scene(), leaving);
    steps(3);

    EXPECT_EQ(staying.count("TriggerExit"), 1);
    EXPECT_EQ(staying.count("TriggerEnter"), 1);
    if (c.survives) {
        EXPECT_EQ(gone.entries.size() - goneBefore, c.ownObjectHears ? 1u : 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Removals, TriggerRemovalTest,
    ::testing::Values(
        RemovalCase{"BallDestroyedAtFrameEnd", true, [](Scene& s, GameObject& o) { s.destroy(o); }, false,
                    false},
        RemovalCase{"BallDestroyedNow", true, [](Scene& s, GameObject& o) { s.destroyNow(o); }, false, false},
        RemovalCase{"BallDeactivated", true, [](Scene&, GameObject& o) { o.setActive(false); }, true, false},
        RemovalCase{"BallColliderDisabled", true,
                    [](Scene&, GameObject& o) { o.getComponent<Collider>()->setEnabled(false); }, true, true},
        RemovalCase{"ZoneDeactivated", false, [](Scene&, GameObject& o) { o.setActive(false); }, true, false},
        RemovalCase{"ZoneColliderDestroyed", false,
                    [](Scene& s, GameObject& o) { s.destroy(*o.getComponent<Collider>()); }, true, true}),
    [](const ::testing::TestParamInfo<RemovalCase>& param) { return std::string(param.param.name); });

TEST_F(TriggerTest, ReactivatedTriggerEntersAgain) {
    ballBody_->setVelocity({0, 0, 0});
    ball_->transform().setPosition({0, 0, 0});
    steps(2);
    zone_->setActive(false);
    steps(2);
    zone_->setActive(true);
    steps(2);

    EXPECT_THAT(ballLog_->summary(),
                ElementsAre("TriggerEnter:Zone", "TriggerExit:Zone", "TriggerEnter:Zone"));
}

TEST_F(TriggerTest, SceneLoadEndsPairsSilently) {
    // A body kept across the load sits inside a trigger of the old scene.
    ballBody_->setVelocity({0, 0, 0});
    ball_->transform().setPosition({0, 0, 0});
    ball_->markSurviveSceneLoad();
    steps(2);
    ASSERT_EQ(ballLog_->count("TriggerEnter"), 1);

    fixture().load("Empty", R"({"objects": []})");
    steps(2);

    EXPECT_EQ(ballLog_->count("TriggerExit"), 0);
    EXPECT_EQ(world().colliderCount(), 1u);

    // Pairs start afresh in the new scene.
    GameObject& fresh = box("Fresh", {0, 0, 0}, {2, 2, 2}, true);
    (void)fresh;
    steps(1);
    EXPECT_EQ(ballLog_->count("TriggerEnter"), 2);
}

TEST_F(TriggerTest, TriggerRidingOnABodyFindsStaticColliders) {
    // A sensor trigger on a child of the ball (like a pick-up radius) meets a static solid block.
    GameObject& sensor = sphere("Sensor", ball_->transform().position(), 1.0f, true, ball_);
    ContactRecorder& sensorLog = recorder(sensor);
    // The block sits just above the ball's path: only the larger sensor reaches it.
    GameObject& block = box("Block", {4, 1.2f, kSide}, {1, 1, 1});
    ContactRecorder& blockLog = recorder(block);

    steps(60);

    EXPECT_THAT(sensorLog.summary(), ElementsAre("TriggerEnter:Zone", "TriggerExit:Zone",
                                                 "TriggerEnter:Block", "TriggerExit:Block"));
    EXPECT_THAT(blockLog.summary(), ElementsAre("TriggerEnter:Sensor", "TriggerExit:Sensor"));
}

} // namespace
} // namespace orbit::test
