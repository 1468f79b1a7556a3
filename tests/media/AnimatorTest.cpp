/*
 * Plays animation states on a small JSON scene, steps frames and reads the resulting poses back
 * from the transforms. Most tests load the star scene, call play or let the default state start,
 * advance the world at 60 frames per second, and compare normalizedTime and the pose with values
 * worked out from the curve keys. Normalised time is elapsed time divided by the state's length,
 * so it passes 1 after the first run. The last two tests cover the errors for badly written states
 * and the interpolation of a curve on its own.
 */
#include "platform/render/Animator.h"

#include "MediaFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace orbit {
namespace {

/// A star with a child glow: "Blink" scales the glow 1 -> 3 over 1 s and back (not looping), "Spin"
/// turns the star itself a quarter turn per 0.5 s (looping), "Drift" moves a child that does not exist.
constexpr const char* kStarScene = R"({"objects": [
  { "name": "Star", "position": [1, 2, 3], "components": [
      { "type": "Animator", "defaultState": "DEFAULT", "states": [
          { "name": "Blink", "loop": false, "curves": [
              { "path": "Glow", "property": "scale", "keys": [
                  {"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [3, 3, 3]}, {"time": 1, "value": [1, 1, 1]} ] },
              { "path": "Glow", "property": "position", "keys": [
                  {"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]} ] } ] },
          { "name": "Spin", "loop": true, "curves": [
              { "path": "", "property": "rotation", "keys": [
                  {"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 90, 0]} ] } ] },
          { "name": "Drift", "length": 2, "curves": [
              { "path": "Missing/Child", "property": "position", "keys": [ {"time": 0, "value": [0, 0, 0]} ] } ] } ] } ],
    "children": [ { "name": "Glow", "position": [0, 0.5, 0], "scale": [2, 2, 2] } ] } ]})";

class AnimatorTest : public test::MediaFixture {
protected:
    // Replaces the placeholder in the scene text with the name of the default state. The search is
    // case-sensitive, so it passes over the key defaultState and finds the value. An empty name
    // means that no state starts by itself.
    void load(const std::string& defaultState = "") {
        std::string text = kStarScene;
        text.replace(text.find("DEFAULT"), 7, defaultState);
        loadScene(text);
    }
    // These helpers look the objects up on each call and dereference the result, so load must have
    // run first.
    Animator& animator() { return component<Animator>("Star"); }
    Transform& glow() { return scene().findObject("Star/Glow")->transform(); }
    Transform& star() { return scene().findObject("Star")->transform(); }
};

// Compares each component with a tolerance, because the time behind a pose is a sum of float frame
// times.
void expectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(AnimatorTest, NormalisedTimeGrowsWithFramesPastOneAndTheLastPoseHolds) {
    load();
    animator().play("Blink");
    EXPECT_EQ(animator().currentStateName(), "Blink");
    EXPECT_EQ(animator().normalizedTime(), 0.0f);

    // The scale runs from 1 to 3 in 0.5 s, so at 0.25 s it is 1 + 2 * 0.5 = 2. The position runs
    // from 0 to 2 in 1 s and has reached 0.5.
    world.frames(15); // 0.25 s: halfway up the scale curve
    EXPECT_NEAR(animator().normalizedTime(), 0.25f, 1e-4f);
    expectNear(glow().localScale(), {2, 2, 2});
    expectNear(glow().localPosition(), {0, 0.5f, 0});

    // Blink names no length, so its last key at 1 s sets it, and 90 frames make 1.5 passes. A
    // state that does not loop holds its last keys and still counts as playing.
    world.frames(75); // 1.5 s
    EXPECT_NEAR(animator().normalizedTime(), 1.5f, 1e-4f);
    expectNear(glow().localScale(), {1, 1, 1});
    expectNear(glow().localPosition(), {0, 2, 0});
    EXPECT_TRUE(animator().isPlaying());
}

TEST_F(AnimatorTest, ALoopingStateWrapsItsPoseButNotItsNormalisedTime) {
    load();
    animator().play("Spin");
    world.frames(45); // 0.75 s = 1.5 passes of 0.5 s
    EXPECT_NEAR(animator().normalizedTime(), 1.5f, 1e-4f);
    // The pose lies 0.25 s into the second pass, halfway to 90 degrees. The angle between the
    // rotations is checked because a quaternion and its negative stand for the same rotation.
    const float angle = Quaternion::Angle(star().localRotation(), Quaternion::Euler(0, 45, 0));
    EXPECT_LT(angle, 0.1f);
}

TEST_F(AnimatorTest, TheDefaultStatePlaysFromStart) {
    load("Spin");
    // Loading alone does not start the default state; that happens with the first frame. That
    // frame already counts in full: 15 frames are 0.25 s, half of Spin's 0.5 s.
    EXPECT_EQ(animator().currentStateName(), "");
    world.frames(15);
    EXPECT_EQ(animator().currentStateName(), "Spin");
    EXPECT_NEAR(animator().normalizedTime(), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, PlayRestartsAStateAndSwitchesBetweenStates) {
    load();
    animator().play("Blink");
    world.frames(30);
    // The glow is at its peak scale of 3 here. Playing the same state again sets the time to 0 and
    // writes the first keys at once, before another frame runs.
    animator().play("Blink");
    EXPECT_EQ(animator().normalizedTime(), 0.0f);
    expectNear(glow().localScale(), {1, 1, 1});
    world.frames(6);
    EXPECT_NEAR(animator().normalizedTime(), 0.1f, 1e-4f);

    animator().play("Spin");
    EXPECT_EQ(animator().currentStateName(), "Spin");
    // The same 6 frames, 0.1 s, read 0.1 in Blink but 0.2 here, because Spin is only half as long.
    world.frames(6);
    EXPECT_NEAR(animator().normalizedTime(), 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, AnUnknownStateIsAWarningAndChangesNothing) {
    load();
    animator().play("Blink");
    world.frames(6);
    // A name that merely begins with a known state's name must not match. The state that was
    // playing carries on from where it was.
    animator().play("Blinky");
    EXPECT_TRUE(logHas(LogLevel::Warning, "Animator on 'Star': no state 'Blinky'"));
    EXPECT_EQ(animator().currentStateName(), "Blink");
    EXPECT_NEAR(animator().normalizedTime(), 0.1f, 1e-4f);
}

TEST_F(AnimatorTest, RebindReturnsEveryTargetToTheRestPoseAndStops) {
    load("Spin");
    // One frame of Spin turns the star itself before Blink takes over the glow, so the rebind must
    // also restore a target that the current state does not touch.
    world.frames(1);
    animator().play("Blink");
    world.frames(20);
    // After 20 frames the scale is about 2.33. Had it still been the rest value of 2, the checks
    // after the rebind would prove nothing.
    ASSERT_NE(glow().localScale(), Vector3(2, 2, 2));

    animator().rebind();
    EXPECT_EQ(glow().localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(glow().localPosition(), Vector3(0, 0.5f, 0));
    EXPECT_LT(Quaternion::Angle(star().localRotation(), Quaternion::Identity()), 1e-3f);
    EXPECT_FALSE(animator().isPlaying());
    EXPECT_EQ(animator().currentStateName(), "");
    EXPECT_EQ(animator().normalizedTime(), 0.0f);
    world.frames(10);
    EXPECT_EQ(glow().localScale(), Vector3(2, 2, 2)) << "nothing plays after a rebind";
}

TEST_F(AnimatorTest, AMissingTargetIsWarnedOnceAndSkipped) {
    load();
    animator().play("Drift");
    world.frames(3);
    // The second play goes back to time 0 but must not repeat the warning counted below.
    animator().play("Drift");
    std::size_t warnings = 0;
    for (const LogLine& line : engine().log().lines()) {
        warnings += line.text.find("'Missing/Child'") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1u);
    EXPECT_NEAR(animator().normalizedTime(), 0.0f, 1e-6f);
    // Drift's single key is at time 0, so its length comes from the explicit 2 s, and 60 frames
    // are half of that. Time runs on even though the curve has no target.
    world.frames(60);
    EXPECT_NEAR(animator().normalizedTime(), 0.5f, 1e-4f) << "the state's own length is 2 s";
}

TEST_F(AnimatorTest, OtherLayersDoNotExist) {
    load("Spin");
    world.frames(5);
    // Spin is about 0.17 into its pass on the default layer, so a 0 here is not that layer's time.
    EXPECT_EQ(animator().normalizedTime(1), 0.0f);
    EXPECT_TRUE(logHas(LogLevel::Warning, "there is no layer 1"));
}

TEST_F(AnimatorTest, BadStatesAreLoadErrorsNamingTheStateAndKey) {
    struct Case {
        const char* state;
        const char* fragment;
    };
    // Curves and keys are numbered from 0. In the case with two keys the second one, key 1, goes
    // back from 1 s to 0.5 s and is the one named.
    const Case cases[] = {
        {R"({"loop": true})", "must be an object with a \"name\""},
        {R"({"name": "A", "loop": 1})", "state 'A': \"loop\" must be true or false"},
        {R"({"name": "A", "speeds": 1})", "state 'A': unknown key 'speeds'"},
        {R"({"name": "A", "curves": [{"path": "", "property": "colour", "keys": [{"time": 0, "value": [1,1,1]}]}]})",
         "curve 0: \"property\" must be"},
        {R"({"name": "A", "curves": [{"property": "scale", "keys": []}]})", "curve 0: needs \"keys\""},
        {R"({"name": "A", "curves": [{"property": "scale", "keys": [{"time": 1, "value": [1,1,1]},
            {"time": 0.5, "value": [2,2,2]}]}]})",
         "curve 0 key 1: times must not be negative and must not go down"},
        {R"({"name": "A", "curves": [{"property": "scale", "keys": [{"time": 0, "value": [1,1]}]}]})",
         "curve 0 key 0: must be {\"time\": seconds, \"value\": [x, y, z]}"},
        {R"({"name": "A", "length": -1})", "\"length\" must be a number of seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const std::string error = loadError(std::string(R"({"objects": [{"name": "Star", "components": [
            {"type": "Animator", "states": [)") +
                                            c.state + "]}]}]}");
        // The tested state is the only one in the list, so the error must point to index 0 as well
        // as give the reason.
        EXPECT_NE(error.find("field 'states' [0]"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

TEST(AnimationCurve, InterpolatesLinearlyAndHoldsTheEnds) {
    AnimationCurve curve;
    // Two keys share the time 1.5, which makes a jump: just before it the curve nears 10, and at
    // 1.5 itself the later key wins with -4. Elsewhere values are blended, so 1.0 gives 5 and 1.75
    // gives -3. Times before the first key or after the last hold the end values.
    curve.keys = {{0.5f, {0, 0, 0}}, {1.5f, {10, 0, 0}}, {1.5f, {-4, 0, 0}}, {2.0f, {-2, 0, 0}}};
    struct Case {
        float time;
        float x;
    };
    const Case cases[] = {{0.0f, 0}, {0.5f, 0}, {1.0f, 5}, {1.5f, -4}, {1.75f, -3}, {2.0f, -2}, {9.0f, -2}};
    for (const Case& c : cases) {
        EXPECT_NEAR(curve.evaluate(c.time).x, c.x, 1e-5f) << "at " << c.time;
    }
}

} // namespace
} // namespace orbit
