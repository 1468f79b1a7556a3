// Buttons: a click runs the scene's bindings then the code listeners, once each, and only while the button
// is interactable and shown; the pointer clicks by pressing and releasing on the same button.

#include "platform/ui/Button.h"

#include "UiTestSupport.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

// Start (400x200 at the centre of the screen) is bound to A.Count then B.Count; its label, a raycast-target
// text over the middle 200x200, catches presses there.
// Other sits below it, bound to nothing.
constexpr const char* kButtonScene = R"({"objects": [
  {"name": "A", "components": [{"type": "ClickTarget", "label": "A"}]},
  {"name": "B", "components": [{"type": "ClickTarget", "label": "B"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Start", "components": [
      {"type": "UiRect", "sizeDelta": [400, 200]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"object": "A", "component": "ClickTarget", "method": "Count"},
                                     {"object": "B", "component": "ClickTarget", "method": "Count"}]}],
     "children": [{"name": "Label", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                    "sizeDelta": [-200, 0]},
                                                   {"type": "Text", "text": "START", "raycastTarget": true}]}]},
    {"name": "Other", "components": [{"type": "UiRect", "anchoredPosition": [0, -400], "sizeDelta": [400, 200]},
                                     {"type": "Button"}]}]}]})";

// Screen pixels with y growing upwards: Start covers x 340 to 740 and y 860 to 1060, Other is 400
// lower at y 460 to 660, and the last point lies outside both.
constexpr Vector2 kOnStart{540, 960};
constexpr Vector2 kOnOther{540, 560};
constexpr Vector2 kOnNothing{100, 100};

// Loads the button scene afresh for each test and judges clicks by the engine log alone.
// ClickTarget bindings write lines under their own labels, so a listener added by a test has to
// log with the "code:" prefix to be counted.
class ButtonTest : public ::testing::Test, protected UiFixture {
protected:
    void SetUp() override {
        loadScene(kButtonScene);
        // Drops whatever loading wrote, so a test sees just the lines it causes itself.
        engine().log().clear();
    }
    Button& start() { return component<Button>("Canvas/Start"); }
    /// The log lines of bindings (A:, B:) and listeners (code:), in order.
    std::vector<std::string> clickLog() {
        std::vector<std::string> lines;
        for (const LogLine& line : engine().log().lines()) {
            // Filtering by prefix keeps warnings and other engine lines out of the exact
            // comparisons and counts below.
            if (line.text.starts_with("A:") || line.text.starts_with("B:") ||
                line.text.starts_with("code:")) {
                lines.push_back(line.text);
            }
        }
        return lines;
    }
    // Takes two points so that a press can end somewhere else. Each event gets its own frame, so
    // the press has been handled before the release arrives.
    void tap(Vector2 down, Vector2 up) {
        input().pointerPressed(down);
        frames(1);
        input().pointerReleased(up);
        frames(1);
    }
};

TEST_F(ButtonTest, ClickRunsBindingsInOrderThenListenersOncePerClick) {
    start().addListener([this] { engine().log().info("code:first"); });
    start().addListener([this] { engine().log().info("code:second"); });
    EXPECT_TRUE(start().click());
    const std::vector<std::string> once{"A:Count", "B:Count", "code:first", "code:second"};
    EXPECT_EQ(clickLog(), once);
    start().click();
    // The log is not cleared between the clicks, so it holds 2 * 4 = 8 lines if the second click
    // ran the same four calls again.
    EXPECT_EQ(clickLog().size(), 2 * once.size());
}

TEST_F(ButtonTest, NothingRunsWhileNotInteractableDisabledOrHidden) {
    start().addListener([this] { engine().log().info("code:ran"); });
    struct Blocker {
        const char* what;
        // A plain function pointer takes only lambdas without captures, hence the fixture comes in
        // as an argument.
        void (*block)(UiFixture&, bool blocked);
    };
    const Blocker blockers[] = {
        {"not interactable",
         [](UiFixture& f, bool b) { f.component<Button>("Canvas/Start").interactable = !b; }},
        {"component disabled",
         [](UiFixture& f, bool b) { f.component<Button>("Canvas/Start").setEnabled(!b); }},
        {"object hidden", [](UiFixture& f, bool b) { f.object("Canvas/Start").setActive(!b); }},
        {"parent hidden", [](UiFixture& f, bool b) { f.object("Canvas").setActive(!b); }},
    };
    for (const Blocker& blocker : blockers) {
        blocker.block(*this, true);
        EXPECT_FALSE(start().click()) << blocker.what;
        EXPECT_TRUE(clickLog().empty()) << blocker.what;
        // Lifts this blocker before the next one is tried, so each refusal has a single cause.
        blocker.block(*this, false);
    }
    EXPECT_TRUE(start().click());
    // A:Count, B:Count and code:ran, from the one click that got through; the refused clicks left
    // nothing behind to run later.
    EXPECT_EQ(clickLog().size(), 3u);
}

TEST_F(ButtonTest, RemovedListenersStopRunningEvenWhenRemovedMidClick) {
    // Declared ahead of the first listener, which captures it by reference, because the id is
    // known only once the second listener has been added.
    Button::ListenerId later = 0;
    const Button::ListenerId first = start().addListener([&] {
        engine().log().info("code:first");
        start().removeListener(later); // removed by an earlier listener of the same click
    });
    later = start().addListener([this] { engine().log().info("code:later"); });
    const Button::ListenerId gone = start().addListener([this] { engine().log().info("code:gone"); });
    EXPECT_NE(first, later);
    EXPECT_TRUE(start().removeListener(gone));
    EXPECT_FALSE(start().removeListener(gone));
    // 0 is never a listener's id, which makes it a harmless starting value for an id not yet
    // assigned.
    EXPECT_FALSE(start().removeListener(0));

    start().click();
    // The second listener was still registered when this click began, so its missing line shows
    // that a removal takes effect within the running click.
    const std::vector<std::string> want{"A:Count", "B:Count", "code:first"};
    EXPECT_EQ(clickLog(), want);

    start().removeAllListeners();
    engine().log().clear();
    start().click();
    const std::vector<std::string> bindingsOnly{"A:Count", "B:Count"};
    EXPECT_EQ(clickLog(), bindingsOnly) << "removeAllListeners keeps the scene's bindings";
}

TEST_F(ButtonTest, ABindingWhoseTargetWasRemovedIsSkippedWithAWarning) {
    // Removes the target at once while the button keeps its binding to it; B, bound after A, must
    // still get its call.
    scene().destroyNow(object("A"));
    start().click();
    const std::vector<std::string> want{"B:Count"};
    EXPECT_EQ(clickLog(), want);
    EXPECT_TRUE(engine().log().contains("Button 'Canvas/Start': click binding 'Count' has lost its target"));
}

TEST_F(ButtonTest, PressAndReleaseOnTheSameButtonClicksIt) {
    struct Tap {
        const char* what;
        Vector2 down;
        Vector2 up;
        int clicks;
    };
    // The label covers x 440 to 640, so kOnStart lands on the label, while 150 further right, at x
    // 690, only the button's own image is hit. The second case presses one and releases on the
    // other, and it still counts as a single button.
    const Tap taps[] = {
        {"on the button's own image", kOnStart + Vector2{150, 0}, kOnStart + Vector2{150, 0}, 1},
        {"on its label (the press goes up to the button)", kOnStart, kOnStart + Vector2{150, 0}, 1},
        {"down on it, up elsewhere", kOnStart, kOnNothing, 0},
        {"down elsewhere, up on it", kOnNothing, kOnStart, 0},
        {"down on it, up on another button", kOnStart, kOnOther, 0},
    };
    for (const Tap& t : taps) {
        engine().log().clear();
        tap(t.down, t.up);
        // Every click logs two lines, one for each binding, so one click gives 2 and none gives 0.
        // The log is cleared per case to keep the counts apart.
        EXPECT_EQ(static_cast<int>(clickLog().size()), 2 * t.clicks) << t.what;
    }
}

TEST_F(ButtonTest, PressedAndHoveredFollowThePointer) {
    input().pointerMoved(kOnStart);
    frames(1);
    EXPECT_TRUE(start().hovered());
    EXPECT_FALSE(start().pressed());
    input().pointerPressed(kOnStart);
    frames(1);
    EXPECT_TRUE(start().pressed());
    // Leaving with the button held separates the two states: hovered follows the pointer's
    // position, pressed follows the button that took the press.
    input().pointerMoved(kOnNothing);
    frames(1);
    EXPECT_FALSE(start().hovered());
    EXPECT_TRUE(start().pressed()) << "stays pressed until the release";
    input().pointerReleased(kOnNothing);
    frames(1);
    EXPECT_FALSE(start().pressed());
}

TEST_F(ButtonTest, AStillPointerHoversWhatTheInterfaceShowsUnderIt) {
    input().pointerMoved(kOnStart);
    frames(2);
    ASSERT_TRUE(start().hovered());
    // No pointer event is sent around the hiding and showing, so hovered can change only if each
    // frame looks again at what lies under the resting pointer.
    object("Canvas").setActive(false);
    frames(1);
    EXPECT_FALSE(start().hovered()) << "the canvas went away under the pointer";
    object("Canvas").setActive(true);
    frames(1);
    EXPECT_TRUE(start().hovered()) << "the canvas came back under the pointer";
    // Pressed without a move beforehand, so the press itself has to carry the new pointer
    // position.
    input().pointerPressed(kOnOther);
    frames(1);
    input().pointerReleased(kOnOther);
    frames(1);
    EXPECT_FALSE(start().hovered()) << "a tap elsewhere moves the pointer";
}

TEST_F(ButtonTest, APointerPressOnANonInteractableButtonNeitherClicksNorArms) {
    start().interactable = false;
    input().pointerPressed(kOnStart);
    frames(1);
    // Whether a button takes a press is settled when the press is handled, not when the release
    // comes.
    EXPECT_FALSE(start().pressed());
    start().interactable = true; // turned on before the release: the press was never its
    input().pointerReleased(kOnStart);
    frames(1);
    EXPECT_TRUE(clickLog().empty());
}

TEST_F(ButtonTest, AButtonRemovedBetweenPressAndReleaseIsForgotten) {
    input().pointerPressed(kOnStart);
    frames(1);
    // The press has already been handled, so the release comes while the pressed button no longer
    // exists. A and B are still in the scene, so a click that wrongly went through would show up
    // in the log.
    scene().destroyNow(object("Canvas/Start"));
    input().pointerReleased(kOnStart);
    frames(1);
    EXPECT_TRUE(clickLog().empty());
}

} // namespace
} // namespace orbit::test
