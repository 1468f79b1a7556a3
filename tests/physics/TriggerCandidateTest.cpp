// Trigger pairs are looked for only among the pairs Bullet's broadphase keeps. Whatever puts two shapes
// together without the solver moving a body through the other (code moving a static trigger or teleporting
// a body, a trigger created on a resting body, a kinematic move, two triggers riding on two bodies) must
// still give the enter at the next step and the leave when they part.

#include "physics/PhysicsFixture.h"

#include <functional>
#include <gmock/gmock.h>
#include <stdexcept>
#include <string>

namespace orbit::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The two functions share no state but the scene: move finds its objects again by name, so the
// names given in build and looked up in move must match.
struct Meeting {
    std::string name;
    /// Builds two colliders 10 m apart that do not touch; returns the object whose log is checked and
    /// whose events must name "Other".
    std::function<GameObject&(PhysicsTest& test)> build;
    /// Brings them together (first call) or apart again (second call).
    std::function<void(PhysicsTest& test, bool together)> move;
};

void PrintTo(const Meeting& c, std::ostream* out) {
    *out << c.name;
}

// Makes the fixture's helpers public, because the lambdas in the table and the free functions
// below call them from outside the class.
class TriggerCandidateTest : public PhysicsTest, public ::testing::WithParamInterface<Meeting> {
public:
    using PhysicsTest::body;
    using PhysicsTest::box;
    using PhysicsTest::recorder;
    using PhysicsTest::scene;
    using PhysicsTest::sphere;
};

// Each check compares the whole log and not just its newest entry, so a repeated, missing or
// wrongly named event fails too.
TEST_P(TriggerCandidateTest, EntersAtTheNextStepAndLeavesWhenParted) {
    GameObject& watched = GetParam().build(*this);
    ContactRecorder& log = recorder(watched);
    // Lets the pair run apart for a few steps first, so the later enter must come from the move
    // and not from the objects being added.
    steps(3);
    ASSERT_THAT(log.summary(), IsEmpty());

    GetParam().move(*this, true);
    steps(1);
    EXPECT_THAT(log.summary(), ElementsAre("TriggerEnter:Other"));
    // While the two stay together nothing more may be logged: no second enter, and no exit
    // followed by a new enter.
    steps(3);
    EXPECT_THAT(log.summary(), ElementsAre("TriggerEnter:Other"));

    GetParam().move(*this, false);
    steps(1);
    EXPECT_THAT(log.summary(), ElementsAre("TriggerEnter:Other", "TriggerExit:Other"));
}

// Throws on a missing object because it has to return a reference, and GoogleTest's ASSERT macros
// work only in functions returning void. GoogleTest reports the exception as a failure of that
// case.
GameObject& named(PhysicsTest& test, const std::string& name) {
    GameObject* found = static_cast<TriggerCandidateTest&>(test).scene().findObject(name);
    if (found == nullptr) {
        throw std::runtime_error("no object " + name);
    }
    return *found;
}

// The downcast is valid because the test body passes itself, and its class derives from
// TriggerCandidateTest. Another PhysicsTest must not be passed here.
TriggerCandidateTest& as(PhysicsTest& test) {
    return static_cast<TriggerCandidateTest&>(test);
}

// The build lambdas spell out their GameObject& return type, since a deduced one would drop the
// reference and return by value.
INSTANTIATE_TEST_SUITE_P(
    WithoutTheSolver, TriggerCandidateTest,
    ::testing::Values(
        Meeting{"StaticTriggerMovedOntoARestingBody",
                [](PhysicsTest& rig) -> GameObject& {
                    as(rig).body(as(rig).sphere("Other", {0, 0, 0}, 0.5f));
                    return as(rig).box("Zone", {10, 0, 0}, {2, 2, 2}, true);
                },
                [](PhysicsTest& rig, bool together) {
                    named(rig, "Zone").transform().setPosition({together ? 0.5f : 10.0f, 0, 0});
                }},
        Meeting{"BodyTeleportedIntoAStaticTrigger",
                [](PhysicsTest& rig) -> GameObject& {
                    as(rig).body(as(rig).sphere("Other", {10, 0, 0}, 0.5f));
                    return as(rig).box("Zone", {0, 0, 0}, {2, 2, 2}, true);
                },
                [](PhysicsTest& rig, bool together) {
                    // Parting sends the ball on to -10 instead of back to 10, so it leaves on the
                    // side opposite to where it came from.
                    named(rig, "Other").transform().setPosition({together ? 0.0f : -10.0f, 0, 0});
                }},
        Meeting{"KinematicBodyMovedIntoAStaticTrigger",
                [](PhysicsTest& rig) -> GameObject& {
                    as(rig).body(as(rig).box("Other", {10, 0, 0}, {1, 1, 1})).isKinematic = true;
                    return as(rig).sphere("Zone", {0, 0, 0}, 1.0f, true);
                },
                [](PhysicsTest& rig, bool together) {
                    // At x = 1 the box spans 0.5 to 1.5 and the zone's sphere reaches 1, so they
                    // overlap by half a metre.
                    named(rig, "Other").transform().setPosition({together ? 1.0f : 10.0f, 0, 0});
                }},
        Meeting{"TriggerCreatedAroundARestingBodyThenSwitchedOff",
                [](PhysicsTest& rig) -> GameObject& {
                    // Here the solid body is the watched side, and the trigger does not exist
                    // until the first move.
                    GameObject& ball = as(rig).sphere("Ball", {0, 0, 0}, 0.5f);
                    as(rig).body(ball);
                    return ball;
                },
                [](PhysicsTest& rig, bool together) {
                    if (together) {
                        as(rig).sphere("Other", {0.5f, 0, 0}, 1.0f, true);
                    } else {
                        // The object stays in the scene with its collider disabled, so the exit
                        // must follow from the switch-off alone, without movement or destruction.
                        named(rig, "Other").getComponent<SphereCollider>()->setEnabled(false);
                    }
                }},
        Meeting{"SolidGrownIntoAStaticTrigger",
                [](PhysicsTest& rig) -> GameObject& {
                    as(rig).body(as(rig).sphere("Other", {0, 0, 0}, 0.5f));
                    return as(rig).box("Zone", {5, 0, 0}, {2, 2, 2}, true);
                },
                [](PhysicsTest& rig, bool together) {
                    // No transform changes here. The zone's near face is at x = 4, so a radius of
                    // 4.5 reaches into it and 0.5 does not.
                    named(rig, "Other").getComponent<SphereCollider>()->setRadius(together ? 4.5f : 0.5f);
                }},
        Meeting{"TriggersRidingOnTwoBodies",
                [](PhysicsTest& rig) -> GameObject& {
                    GameObject& left = as(rig).sphere("Left", {0, 0, 0}, 0.25f);
                    as(rig).body(left);
                    GameObject& right = as(rig).sphere("Right", {10, 0, 0}, 0.25f);
                    as(rig).body(right);
                    // The trigger is a child of the body's object, so moving Right carries it
                    // along.
                    as(rig).sphere("Other", {10, 0, 0}, 1.0f, true, &right);
                    return as(rig).sphere("Sensor", {0, 0, 0}, 1.0f, true, &left);
                },
                [](PhysicsTest& rig, bool together) {
                    // At 1.5 m the two triggers overlap, since their radii add up to 2. The solid
                    // balls (0.25 + 0.25) and each ball with the other's trigger (0.25 + 1) stay
                    // apart, so the one possible event is between the triggers.
                    named(rig, "Right").transform().setPosition({together ? 1.5f : 10.0f, 0, 0});
                }},
        Meeting{"TriggerRidingOnABodyMeetsAStaticTrigger",
                [](PhysicsTest& rig) -> GameObject& {
                    GameObject& ball = as(rig).sphere("Ball", {0, 0, 0}, 0.25f);
                    as(rig).body(ball);
                    as(rig).box("Other", {10, 0, 0}, {1, 1, 1}, true);
                    return as(rig).sphere("Sensor", {0, 0, 0}, 1.0f, true, &ball);
                },
                [](PhysicsTest& rig, bool together) {
                    // At x = 9 the sensor reaches 10, past the box face at 9.5, while the solid
                    // ball ends at 9.25. The enter can therefore come only from the two triggers
                    // meeting.
                    named(rig, "Ball").transform().setPosition({together ? 9.0f : 0.0f, 0, 0});
                }}),
    [](const ::testing::TestParamInfo<Meeting>& param) { return param.param.name; });

} // namespace
} // namespace orbit::test
