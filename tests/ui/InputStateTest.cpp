// The pointer and key state components read: events fed between frames become that frame's edges, the
// edges clear after the frame, held state follows presses and releases, and touches drive the pointer.

#include "UiTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

// Feeds raw pointer, touch and key events between frames and compares what a component saw in its
// updates with the expected samples. Events go into the input state first, frames(1) then runs one
// frame, and InputSampler adds one sample for it. Edges are spread so that a button shows at most
// one per frame, while positions change at once. The order of feeding and running frames is
// therefore the substance of each test.
constexpr const char* kSamplerScene =
    R"({"objects": [{"name": "Sampler", "components": [{"type": "InputSampler"}]}]})";

enum class Op { Press, Release, Move };

// One scripted run. Both lists are indexed by frame and must have the same length, with an empty
// inner list for a frame without events. The name becomes part of the test's name, so it has to be
// unique and made of letters, digits or underscores.
struct PointerCase {
    std::string name;
    std::vector<std::vector<Op>> eventsBefore; ///< events fed before each frame
    std::vector<PointerSample> seen;           ///< what Update saw in each of those frames
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PointerCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const PointerCase& c, std::ostream* out) {
    *out << c.name;
}

class PointerEdges : public ::testing::TestWithParam<PointerCase>, protected UiFixture {};

TEST_P(PointerEdges, EdgesLastOneFrameAndHeldFollowsPressAndRelease) {
    loadScene(kSamplerScene);
    auto& sampler = component<InputSampler>("Sampler");
    // Cleared after loading, so that sample 0 belongs to the first frame run below.
    sampler.samples.clear();
    const std::vector<PointerSample>& seen = GetParam().seen;
    for (std::size_t frame = 0; frame < GetParam().eventsBefore.size(); ++frame) {
        const std::vector<Op>& events = GetParam().eventsBefore[frame];
        for (Op op : events) {
            const Vector2 at{100, 200};
            switch (op) {
            case Op::Press:
                input().pointerPressed(at);
                break;
            case Op::Release:
                input().pointerReleased(at);
                break;
            case Op::Move:
                input().pointerMoved(at);
                break;
            }
        }
        frames(1);
        // Between frames no edge is left over from the frame before; only one held back for the next shows.
        const bool nextHasEdge = frame + 1 < seen.size() && (seen[frame + 1].down || seen[frame + 1].up);
        if (!nextHasEdge) {
            EXPECT_FALSE(input().getMouseButtonDown(0)) << "after frame " << frame;
            EXPECT_FALSE(input().getMouseButtonUp(0)) << "after frame " << frame;
        }
    }
    // One sample per frame is expected. Stopping here on a mismatch keeps the loop below from
    // indexing past the shorter list.
    ASSERT_EQ(sampler.samples.size(), GetParam().seen.size());
    for (std::size_t i = 0; i < sampler.samples.size(); ++i) {
        const PointerSample& got = sampler.samples[i];
        const PointerSample& want = GetParam().seen[i];
        EXPECT_EQ(got, want) << "frame " << i << ": down " << got.down << " up " << got.up << " held "
                             << got.held;
    }
}

constexpr PointerSample kIdle{false, false, false};
constexpr PointerSample kHeld{false, false, true};
// Held is already true in the frame of the press and already false in the frame of the release.
constexpr PointerSample kWentDown{true, false, true};
constexpr PointerSample kWentUp{false, true, false};

// In TwoClicksInOneFrame all five events come before frame 0: down shows in frame 0, up in 1, down
// in 2, up in 3, and frame 4 is idle. A press that is ignored because the button is already held
// uses up no edge, so a release right after it shows in the same frame.
INSTANTIATE_TEST_SUITE_P(
    Input, PointerEdges,
    ::testing::Values(
        PointerCase{"PressThenHold", {{Op::Press}, {}, {}}, {kWentDown, kHeld, kHeld}},
        PointerCase{"PressThenRelease",
                    {{Op::Press}, {Op::Move}, {Op::Release}, {}},
                    {kWentDown, kHeld, kWentUp, kIdle}},
        // A button shows one edge per frame: whatever would be a second waits for the next frame.
        PointerCase{
            "PressAndReleaseInOneFrame", {{Op::Press, Op::Release}, {}, {}}, {kWentDown, kWentUp, kIdle}},
        PointerCase{"ReleaseAndPressAgainInOneFrame",
                    {{Op::Press}, {Op::Release, Op::Press}, {}, {}},
                    {kWentDown, kWentUp, kWentDown, kHeld}},
        PointerCase{"TwoClicksInOneFrame",
                    {{Op::Press, Op::Release, Op::Move, Op::Press, Op::Release}, {}, {}, {}, {}},
                    {kWentDown, kWentUp, kWentDown, kWentUp, kIdle}},
        PointerCase{"APressWhileHeldDoesNotHoldBackTheRelease",
                    {{Op::Press}, {Op::Press, Op::Release}, {}},
                    {kWentDown, kWentUp, kIdle}},
        PointerCase{"SecondPressWhileHeldIsIgnored", {{Op::Press}, {Op::Press}}, {kWentDown, kHeld}},
        PointerCase{"ReleaseWithoutPressIsIgnored", {{Op::Release}, {}}, {kIdle, kIdle}}),
    [](const ::testing::TestParamInfo<PointerCase>& param) { return param.param.name; });

class InputStateTest : public ::testing::Test, protected UiFixture {};

TEST_F(InputStateTest, PositionIsTheLatestEventsPixel) {
    loadScene(kSamplerScene);
    input().pointerPressed({10, 20});
    input().pointerMoved({30, 40});
    // Read before a frame has run: the position follows each event at once and does not wait as
    // the edges do.
    EXPECT_EQ(input().mousePosition(), (Vector2{30, 40}));
    frames(1);
    input().pointerReleased({50, 60});
    EXPECT_EQ(input().mousePosition(), (Vector2{50, 60}));
}

TEST_F(InputStateTest, OtherMouseButtonsHaveTheirOwnStateAndUnknownButtonsReadFalse) {
    loadScene(kSamplerScene);
    input().pointerPressed({1, 1}, 1);
    input().pointerPressed({1, 1}, 7);
    frames(1);
    EXPECT_TRUE(input().getMouseButton(1));
    EXPECT_FALSE(input().getMouseButton(0));
    // The sampler stays idle while button 1 is held, so the other button does not leak into the
    // state it records.
    EXPECT_EQ(component<InputSampler>("Sampler").samples.back(), kIdle);
    for (int button : {-1, 3, 7}) {
        EXPECT_FALSE(input().getMouseButton(button)) << button;
        EXPECT_FALSE(input().getMouseButtonDown(button)) << button;
    }
}

TEST_F(InputStateTest, OnlyTheFirstFingerDrivesThePointer) {
    loadScene(kSamplerScene);
    auto& sampler = component<InputSampler>("Sampler");
    sampler.samples.clear();

    input().touchBegan(7, {100, 100});
    input().touchBegan(8, {900, 900}); // a second finger: no press, no move
    frames(1);
    EXPECT_EQ(input().mousePosition(), (Vector2{100, 100}));

    input().touchMoved(8, {800, 800});
    // Lifting the second finger must not release the pointer; the sample for this frame is still
    // held.
    input().touchEnded(8, {800, 800});
    input().touchMoved(7, {150, 120});
    frames(1);
    EXPECT_EQ(input().mousePosition(), (Vector2{150, 120}));

    input().touchEnded(7, {160, 130});
    frames(1);
    input().touchBegan(9, {300, 300}); // the next finger down after the first lifted takes over
    frames(1);
    EXPECT_EQ(input().mousePosition(), (Vector2{300, 300}));

    // One entry for each of the four frames: finger 7 lands, moves, lifts, and then finger 9
    // lands.
    const std::vector<PointerSample> want{kWentDown, kHeld, kWentUp, kWentDown};
    EXPECT_EQ(sampler.samples, want);
}

TEST_F(InputStateTest, KeyNamesIgnoreCaseAndKnowTheCommonAliases) {
    loadScene(kSamplerScene);
    input().keyDown("W");
    input().keyDown("Esc");
    input().keyDown("Left Shift");
    // An empty name is not recorded as a key, which the getKey("") check below confirms.
    input().keyDown("");
    frames(1); // keys fed between frames are this frame's downs; check them from inside a frame too
    EXPECT_TRUE(input().getKey("w"));
    EXPECT_TRUE(input().getKey("W"));
    EXPECT_TRUE(input().getKey("escape"));
    EXPECT_TRUE(input().getKey("ESC"));
    EXPECT_TRUE(input().getKey("left shift"));
    EXPECT_FALSE(input().getKey("f"));
    EXPECT_FALSE(input().getKey(""));
    EXPECT_EQ(Input::keyName("Enter"), "return");
    EXPECT_EQ(Input::keyName("Space"), "space");
}

TEST_F(InputStateTest, KeyEdgesLastOneFrameAndRepeatsWhileHeldAddNone) {
    loadScene(kSamplerScene);
    auto& sampler = component<InputSampler>("Sampler");
    sampler.keySamples.clear();
    input().keyDown("space");
    frames(1);
    input().keyDown("Space"); // auto-repeat while held
    frames(1);
    input().keyUp("SPACE");
    frames(1);
    input().keyUp("space"); // not held any more
    frames(1);
    // One entry per frame. The repeated press in the second frame adds no new down, and the second
    // key up in the fourth adds no new up.
    const std::vector<PointerSample> want{kWentDown, kHeld, kWentUp, kIdle};
    EXPECT_EQ(sampler.keySamples, want);
    EXPECT_FALSE(input().getKeyDown("space"));
}

TEST_F(InputStateTest, BadScreenSizesAreRefusedAndLoggedAndTheSizeIsKept) {
    loadScene(kSamplerScene);
    EXPECT_EQ(screen().pixels(), (Vector2{1080, 1920}));
    // A size other than the initial one is set first, so that a refusal which fell back to
    // 1080x1920 would be noticed.
    ASSERT_TRUE(screen().set({720, 1280}));
    // NaN and infinity need more than a test for zero or less: NaN compares false with 0, and
    // infinity is greater than 0.
    for (Vector2 bad : {Vector2{0, 100}, Vector2{100, -1}, Vector2{std::nanf(""), 100},
                        Vector2{std::numeric_limits<float>::infinity(), 100}}) {
        // Cleared for each size, so the message found below must come from this refusal and not an
        // earlier one.
        engine().log().clear();
        EXPECT_FALSE(screen().set(bad));
        EXPECT_TRUE(engine().log().contains("screen size")) << bad.x << "x" << bad.y;
        EXPECT_EQ(screen().pixels(), (Vector2{720, 1280}));
    }
}

} // namespace
} // namespace orbit::test
