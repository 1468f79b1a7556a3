// The star animations on small scenes at fixed frame times: the grow and shrink ramps frame by frame, the
// swap of the star pair, the side-by-side routines of StarScale and the delayed blink.

#include "EffectsFixture.h"
#include "effects/ScaleStar.h"
#include "effects/StarLook.h"
#include "effects/StarManager.h"
#include "effects/StarScale.h"
#include "effects/StarShrink.h"
#include "platform/render/Animator.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

namespace orbit::test {
namespace {

class StarScene : public EffectsFixture, public ::testing::Test {
protected:
    Vector3 scaleOf(const std::string& path) { return scene().findObject(path)->transform().localScale(); }
    bool shown(const std::string& path) { return scene().findObject(path)->activeSelf(); }
};

constexpr const char* kPair = R"({"objects": [
    {"name": "Grow", "scale": [1, 1, 1], "components": [{"type": "ScaleStar", "MyBauble": "Grow"}]},
    {"name": "Shrink", "active": false, "scale": [2, 2, 2],
     "components": [{"type": "StarShrink", "MyBauble": "Shrink"}]},
    {"name": "Manager", "components": [{"type": "StarManager", "StarExpand": "Grow", "StarDecrease": "Shrink"}]}
]})";

TEST_F(StarScene, GrowingWritesOneStepPerFrameUpToTheLastTimeNotPastTheDuration) {
    struct Case {
        float frameTime;
        std::vector<float> fractions; ///< of the way from the scale to (6, 6, 6), written frame by frame
    };
    const Case cases[] = {
        {0.3f, {0.0f, 0.3f, 0.6f, 0.9f}},
        {0.25f, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("frames of " + std::to_string(c.frameTime) + " s");
        load("Grow" + std::to_string(n++), kPair);
        for (const float fraction : c.fractions) {
            frames(1, c.frameTime);
            EXPECT_NEAR(scaleOf("Grow").x, 1.0f + 5.0f * fraction, 1e-4f);
            EXPECT_EQ(component<ScaleStar>("Grow").Starindex, 2);
        }
        frames(1, c.frameTime);
        EXPECT_NEAR(scaleOf("Grow").y, 1.0f + 5.0f * c.fractions.back(), 1e-4f) << "not snapped to the end";
        EXPECT_EQ(component<ScaleStar>("Grow").Starindex, 3);
        EXPECT_EQ(linesStartingWith("REBOOTED").size(), 1u);
        engine().log().clear();
    }
}

TEST_F(StarScene, ThePairGrowsSwapsShrinksAndEndsOnTheGrownStar) {
    load("Pair", kPair);
    frames(1, 0.25f);
    EXPECT_TRUE(shown("Grow"));
    EXPECT_FALSE(shown("Shrink"));
    // The ramp's last step (t = 1) comes in frame 5, its end in frame 6, after the manager's step.
    frames(5, 0.25f);
    EXPECT_TRUE(shown("Grow"));
    frames(1, 0.25f);
    ASSERT_FALSE(shown("Grow")) << "grown: the second star takes over";
    ASSERT_TRUE(shown("Shrink"));
    // Shown by the manager's frame step, the shrinking star starts in the next frame: it jumps to six times
    // and comes back to its own scale of 2.
    frames(1, 0.25f);
    EXPECT_NEAR(scaleOf("Shrink").x, 6.0f, 1e-4f);
    frames(1, 0.25f);
    EXPECT_NEAR(scaleOf("Shrink").x, 5.0f, 1e-4f);
    frames(3, 0.25f);
    EXPECT_NEAR(scaleOf("Shrink").x, 2.0f, 1e-4f);
    EXPECT_TRUE(linesStartingWith("Cant reach this code").empty());
    frames(1, 0.25f);
    EXPECT_EQ(component<StarManager>("Manager").Reset, 5);
    frames(2, 0.25f);
    EXPECT_TRUE(shown("Grow")) << "the last check decides";
    EXPECT_FALSE(shown("Shrink"));
    EXPECT_EQ(linesStartingWith("Cant reach this code").size(), 2u) << "once in every frame it holds";
    EXPECT_NEAR(scaleOf("Grow").x, 6.0f, 1e-4f) << "the grown star does not grow again";
}

TEST_F(StarScene, TheManagerShowsTheStarTheStateNames) {
    struct Case {
        float starindex;
        float reset;
        bool expandShown;
        bool decreaseShown;
        bool logged;
    };
    const Case cases[] = {
        {2, 0, true, false, false},
        {3, 0, false, true, false},
        {3, 5, true, false, true},
        {0, 0, true, false, false}, // neither: the objects stay as they were
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("Starindex " + std::to_string(c.starindex) + ", Reset " + std::to_string(c.reset));
        load("State" + std::to_string(n++), kPair);
        frames(1);
        engine().log().clear();
        component<ScaleStar>("Grow").Starindex = c.starindex;
        component<StarManager>("Manager").Reset = c.reset;
        component<ScaleStar>("Grow").stopAllRoutines();
        frames(1);
        EXPECT_EQ(shown("Grow"), c.expandShown);
        EXPECT_EQ(shown("Shrink"), c.decreaseShown);
        EXPECT_EQ(linesStartingWith("Cant reach this code").size(), c.logged ? 1u : 0u);
    }
}

TEST_F(StarScene, StarScaleRunsANewRoutineEveryFrameForItsStarID) {
    struct Case {
        float starId;
        float expectedScale; ///< StartStar's x scale after some frames of 0.1 s
    };
    // Every routine starts from the driver's own scale (1); the newest one to step writes last, one frame in.
    const Case cases[] = {{0, 3}, {2, 1 + 5 * 0.1f}, {3, 6 - 5 * 0.1f}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("StarID " + std::to_string(c.starId));
        load("Driver" + std::to_string(n++), R"({"objects": [
            {"name": "Star", "scale": [3, 3, 3]},
            {"name": "Driver", "components": [{"type": "StarScale", "StartStar": "Star", "TimeBetween": 0.5,
                                               "StarID": )" +
                                                 std::to_string(c.starId) + "}]}]}");
        const std::size_t before = engine().routines().activeCount();
        frames(4, 0.1f);
        EXPECT_NEAR(scaleOf("Star").x, c.expectedScale, 1e-4f);
        EXPECT_EQ(engine().routines().activeCount() - before, c.starId == 0 ? 0u : 4u)
            << "one routine a frame, side by side";
    }
}

TEST_F(StarScene, TheBlinkPlaysAtOnceAfterItsDelayOrNever) {
    struct Case {
        float animationIndex;
        bool playsAtOnce;
        bool playsAfterDelay;
    };
    const Case cases[] = {{2, true, true}, {3, false, true}, {2.5f, false, false}, {0, false, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("AnimationIndex " + std::to_string(c.animationIndex));
        load("Blink" + std::to_string(n++), R"({"objects": [{"name": "Star", "components": [
            {"type": "Animator", "states": [{"name": "StarBlk", "loop": true, "length": 1, "curves": []}]},
            {"type": "StarLook", "DelayTime": 0.5, "AnimationIndex": )" +
                                                std::to_string(c.animationIndex) + "}]}]}");
        const Animator& animator = component<Animator>("Star");
        frames(1, 0.1f);
        EXPECT_EQ(animator.currentStateName() == "StarBlk", c.playsAtOnce);
        frames(6, 0.1f);
        EXPECT_EQ(animator.currentStateName() == "StarBlk", c.playsAfterDelay);
    }
}

} // namespace
} // namespace orbit::test
