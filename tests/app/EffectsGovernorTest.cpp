/*
 * Feeds made-up frame times to the governor that lowers and raises the drawing effects, and checks
 * the level it settles on. Frames are judged a window at a time, and some frames at the start and
 * after each change are ignored, so the helper that drives the governor has to keep in step with
 * both. The last test checks what each level switches on, apart from any timing.
 */
#include "app/client/EffectsGovernor.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace orbit::client {

// Found by argument lookup, so it lives beside the type, outside the file's own namespace.
void PrintTo(EffectsLevel level, std::ostream* out);
void PrintTo(EffectsLevel level, std::ostream* out) {
    *out << describeEffects(level);
}

namespace {

constexpr double kSlow = 0.012; ///< over the 8 ms budget
constexpr double kFine = 0.006; ///< under budget, but not by enough to raise a step
constexpr double kFast = 0.002; ///< well under

// Short windows keep the traces countable by hand: 3 ignored frames, then 10 judged ones. The
// helper below repeats both numbers as literals, so change them together.
EffectsGovernor::Settings small() {
    EffectsGovernor::Settings settings;
    settings.windowFrames = 10;
    settings.settleFrames = 3;
    return settings;
}

/// Feeds whole windows (after the settling frames that start and follow every change) of one frame time
/// each, and notes the level after each.
std::vector<EffectsLevel> levelsAfter(const std::vector<double>& windows) {
    EffectsGovernor governor(small());
    std::vector<EffectsLevel> levels;
    // True at the start too, because a new governor ignores its first frames just as it does after
    // a change.
    bool settle = true;
    for (const double seconds : windows) {
        for (int i = 0; i < (settle ? 3 : 0); ++i) {
            // A full second would be far over budget, so if even one of these frames were counted
            // the levels that follow could shift.
            EXPECT_FALSE(governor.addFrame(1.0)) << "settling frames count for nothing, however slow";
        }
        settle = false;
        for (int i = 0; i < 10; ++i) {
            // The call stands on the left of the || so that it runs for every frame; the other way
            // round, a change already noted would skip the rest.
            settle = governor.addFrame(seconds) || settle;
        }
        levels.push_back(governor.level());
    }
    return levels;
}

using L = EffectsLevel;

TEST(EffectsGovernor, StepsDownAWindowAtATimeAndBackUpOnlyAfterRoomToSpareThatLasts) {
    struct Case {
        const char* what;
        std::vector<double> windows;
        std::vector<EffectsLevel> levels;
    };
    // Trace of the third case: two slow windows lead to NoBloom, the third fast one in a row
    // raises to SmallBloom, and the count starts again, so Full comes three windows later. In the
    // last case the raise to Full is followed by a slow window, and the next raise takes six fast
    // windows instead of three.
    const Case cases[] = {
        {"quick frames keep everything", {kFast, kFine, kFast}, {L::Full, L::Full, L::Full}},
        {"slow frames take the bloom down, then off, then the multisampling, then the procedural shading",
         {kSlow, kSlow, kSlow, kSlow, kSlow},
         {L::SmallBloom, L::NoBloom, L::NoMultisample, L::Plain, L::Plain}},
        {"three quick windows in a row raise a step",
         {kSlow, kSlow, kFast, kFast, kFast, kFast, kFast, kFast},
         {L::SmallBloom, L::NoBloom, L::NoBloom, L::NoBloom, L::SmallBloom, L::SmallBloom, L::SmallBloom,
          L::Full}},
        {"under budget without room to spare, or quick windows broken by a slower one, raise nothing",
         {kSlow, kFine, kFine, kFine, kFast, kFast, kFine, kFast, kFast},
         {L::SmallBloom, L::SmallBloom, L::SmallBloom, L::SmallBloom, L::SmallBloom, L::SmallBloom,
          L::SmallBloom, L::SmallBloom, L::SmallBloom}},
        {"a raised step found too slow at once doubles the wait before the next try",
         {kSlow, kFast, kFast, kFast, kSlow, kFast, kFast, kFast, kFast, kFast, kFast},
         {L::SmallBloom, L::SmallBloom, L::SmallBloom, L::Full, L::SmallBloom, L::SmallBloom, L::SmallBloom,
          L::SmallBloom, L::SmallBloom, L::SmallBloom, L::Full}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(levelsAfter(c.windows), c.levels);
    }
}

TEST(EffectsGovernor, AWindowIsJudgedByItsMedianSoAFewSpikesChangeNothing) {
    EffectsGovernor governor(small());
    for (int i = 0; i < 3; ++i) {
        governor.addFrame(kFast);
    }
    for (int i = 0; i < 10; ++i) {
        // Four spikes of 0.5 s among ten frames leave the middle of the sorted window at 6 ms,
        // while their mean would be about 204 ms and far over budget.
        EXPECT_FALSE(governor.addFrame(i < 4 ? 0.5 : kFine));
    }
    EXPECT_EQ(governor.level(), L::Full);
    EXPECT_FALSE(governor.reduced());
    for (int i = 0; i < 10; ++i) {
        // Six slow frames of ten put the median at 12 ms. No settling frames are fed first,
        // because the window before changed nothing.
        governor.addFrame(i < 6 ? kSlow : kFast);
    }
    EXPECT_EQ(governor.level(), L::SmallBloom) << "most of the window was slow";
    EXPECT_TRUE(governor.reduced());
}

TEST(EffectsGovernor, EachLevelKeepsFewerPassesThanTheOneBefore) {
    struct Case {
        EffectsLevel level;
        EffectsChoice choice;
    };
    // The divisor and tap count in the rows without bloom are fillers that are not compared. The
    // rows with four values leave detail at its default, and just Plain turns it off.
    const Case cases[] = {{L::Full, {true, 4, 9, true}},
                          {L::SmallBloom, {true, 8, 5, true}},
                          {L::NoBloom, {false, 8, 5, true}},
                          {L::NoMultisample, {false, 8, 5, false}},
                          {L::Plain, {false, 8, 5, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(describeEffects(c.level));
        const EffectsChoice choice = effectsAt(c.level);
        EXPECT_EQ(choice.bloom, c.choice.bloom);
        if (c.choice.bloom) {
            EXPECT_EQ(choice.bloomDivisor, c.choice.bloomDivisor);
            EXPECT_EQ(choice.bloomTaps, c.choice.bloomTaps);
        }
        EXPECT_EQ(choice.multisample, c.choice.multisample);
        EXPECT_EQ(choice.detail, c.choice.detail);
    }
    EXPECT_EQ(describeEffects(L::SmallBloom), "bloom 1/8 size, 5 taps, multisampling on");
}

} // namespace
} // namespace orbit::client
