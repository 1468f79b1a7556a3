// Scroll views: a press in the list that moves far enough becomes a drag that moves the content and never
// clicks the entry under it; released, the content keeps its speed and slows, and springs back from beyond
// an end; the wheel steps it; everything below the viewport is drawn and hit only inside it.

#include "platform/ui/ScrollView.h"

#include "UiTestSupport.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiRect.h"

#include <cctype>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

// A 600x400 list at the centre of a 1080x1920 screen (x 240..840, y 760..1160) over content 1000 tall, so
// it scrolls 0..600. Entries are 200 tall from the content's top: at rest Entry0 spans y 960..1160, Entry1
// 760..960, and Entry2 lies just below the list, clipped away.
std::string scrollScene() {
    // Entry i is centred 100 + 200 * i below the content's top edge, so Entry0 sits at -100,
    // Entry4 at -900, and the five together fill the 1000 of content. The comma goes before each
    // entry but the first, which keeps the joined JSON valid.
    std::string entries;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Entry" + std::to_string(i);
        entries += std::string(i > 0 ? "," : "") + R"({"name": ")" + name + R"(", "components": [
          {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "anchoredPosition": [0, )" +
                   std::to_string(-100 - 200 * i) + R"(], "sizeDelta": [0, 200]},
          {"type": "Image"},
          {"type": "Button", "onClick": [{"object": "T", "component": "ClickTarget", "method": "Take",
                                          "argument": ")" +
                   name + R"("}]}]})";
    }
    // Content has its anchors and its pivot on the list's top edge, so its anchored y is 0 at rest
    // and equals the scroll offset afterwards. Another pivot or anchor would break the comparison
    // at the end of the gesture test.
    return R"({"objects": [
  {"name": "T", "components": [{"type": "ClickTarget", "label": "T"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "List", "components": [
      {"type": "UiRect", "sizeDelta": [600, 400]},
      {"type": "Image"},
      {"type": "ScrollView", "content": "Canvas/List/Content"}],
     "children": [{"name": "Content", "components": [
       {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 1000]}],
       "children": [)" +
           entries + R"(]}]}]}]})";
}

constexpr float kX = 540.0f;
// A fixed step keeps the coasting and spring ranges repeatable. Moving 5 px a frame is 300 px per
// second, and 120 frames are two seconds.
constexpr float kFrame = 1.0f / 60.0f;

/// One thing the finger does before a frame runs: down, move or up at a height, or nothing for a while.
struct Step {
    // A Wait feeds no input, so its y is unused; the other kinds send one pointer event and then
    // run their frames.
    enum Kind { Down, Move, Up, Wait } kind;
    float y = 0;
    int frames = 1;
};

Step down(float y) {
    return {Step::Down, y};
}
Step move(float y) {
    return {Step::Move, y};
}
Step up(float y) {
    return {Step::Up, y};
}
Step wait(int frames) {
    return {Step::Wait, 0, frames};
}

// Both ends are inclusive, so equal ends such as {100, 100} demand that exact offset. Negative
// offsets lie beyond the top of the list.
struct Range {
    float min;
    float max;
};

struct Gesture {
    // Also turned into the test's name, so names must stay distinct once their spaces and
    // punctuation have become underscores.
    const char* name;
    std::vector<Step> steps;
    std::optional<std::string> clicked; ///< the entry clicked, if any
    Range atRelease;                    ///< offset after the release's frame, which already coasts
    Range settled;                      ///< offset two seconds later
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const Gesture& gesture, std::ostream* out) {
    *out << gesture.name;
}

// Screen y grows upwards, so a rising finger raises the offset. The move that crosses the
// threshold starts the drag without shifting the content: 900 to 920 starts it, 920 to 1020
// scrolls by 100, not 120. In the slow flick 812 to 842 gives 30 and the release's frame coasts a
// little further, hence 31 to 36. Coming back from 1100 to 1060 pulls the content to -40, and the
// spring has already begun to return it when the offset is read, hence -39 to -1.
std::vector<Gesture> gestures() {
    return {
        {"a tap clicks the entry", {down(1060), up(1060)}, "Entry0", {0, 0}, {0, 0}},
        {"a wobble short of the threshold still clicks",
         {down(1060), move(1066), move(1055), up(1058)},
         "Entry0",
         {0, 0},
         {0, 0}},
        {"a drag that comes back clicks nothing and springs back from the top",
         {down(1060), move(1100), move(1060), up(1060)},
         std::nullopt,
         {-39, -1},
         {0, 0}},
        {"the content follows the pointer past the threshold and stays when held still",
         {down(900), move(920), move(1020), wait(30), up(1020)},
         std::nullopt,
         {100, 100},
         {100, 100}},
        {"a slow flick coasts on and slows to a stop",
         {down(800), move(812), move(817), move(822), move(827), move(832), move(837), move(842), up(842)},
         std::nullopt,
         {31, 36},
         {80, 300}},
        {"a fast flick runs to the far end and stops there",
         {down(780), move(840), move(880), move(920), move(960), move(1000), up(1000)},
         std::nullopt,
         {161, 260},
         {600, 600}},
        {"released over another entry after a drag, neither is clicked",
         {down(1060), move(900), up(860)},
         std::nullopt,
         {-99, -1},
         {0, 0}},
    };
}

class ScrollGesture : public ::testing::TestWithParam<Gesture>, protected UiFixture {};

TEST_P(ScrollGesture, MovesTheContentAndClicksOnlyATap) {
    const Gesture& gesture = GetParam();
    loadScene(scrollScene());
    const ScrollView& view = component<ScrollView>("Canvas/List");
    for (const Step& step : gesture.steps) {
        switch (step.kind) {
        case Step::Down:
            input().pointerPressed({kX, step.y});
            break;
        case Step::Move:
            input().pointerMoved({kX, step.y});
            break;
        case Step::Up:
            input().pointerReleased({kX, step.y});
            break;
        case Step::Wait:
            break;
        }
        // Running frames after each event makes the view see the moves one by one, which is what
        // gives the drag a speed. Held still for 30 frames, the pointer leaves no speed to coast
        // with.
        frames(step.frames, kFrame);
    }
    const float atRelease = view.scrollOffset();
    frames(120, kFrame);
    const float settled = view.scrollOffset();

    const ClickTarget& target = component<ClickTarget>("T");
    if (gesture.clicked) {
        // The sum accepts a click recorded either in the counter or in the log, but only one
        // record in total.
        EXPECT_EQ(target.clicks + static_cast<int>(calls("T:Take").size()), 1);
        // All entries call the same target and pass their own name, so the last text tells which
        // one was clicked.
        EXPECT_EQ(target.lastText, *gesture.clicked);
    } else {
        EXPECT_TRUE(calls("T:Take").empty()) << target.lastText;
    }
    EXPECT_GE(atRelease, gesture.atRelease.min);
    EXPECT_LE(atRelease, gesture.atRelease.max);
    EXPECT_GE(settled, gesture.settled.min);
    EXPECT_LE(settled, gesture.settled.max);
    EXPECT_FALSE(view.dragging());
    EXPECT_FLOAT_EQ(component<UiRect>("Canvas/List/Content").anchoredPosition.y, settled)
        << "the content sits at the offset";
}

INSTANTIATE_TEST_SUITE_P(PointerSequences, ScrollGesture, ::testing::ValuesIn(gestures()),
                         [](const ::testing::TestParamInfo<Gesture>& param) {
                             std::string name;
                             for (const char c : std::string(param.param.name)) {
                                 // GoogleTest allows only letters, digits and underscores here.
                                 // The cast matters because isalnum is undefined for negative char
                                 // values.
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

class ScrollViewTest : public ::testing::Test, protected UiFixture {
protected:
    void SetUp() override { loadScene(scrollScene()); }
    ScrollView& view() { return component<ScrollView>("Canvas/List"); }
};

TEST_F(ScrollViewTest, TheWheelStepsTheListUnderThePointerWithinItsEnds) {
    // The wheel acts on what lies under the pointer, so the pointer has to be placed over the list
    // first.
    input().pointerMoved({kX, 900});
    input().wheelScrolled(-2);
    frames(1, kFrame);
    EXPECT_FLOAT_EQ(view().scrollOffset(), 120.0f) << "two notches towards the user scroll down";
    // A notch is worth 60, so 20 of them would reach 1320 from 120; the offset stops at 600, the
    // 1000 of content less the 400 shown. Three notches back then take off 180 and leave 420.
    input().wheelScrolled(-20);
    frames(1, kFrame);
    EXPECT_FLOAT_EQ(view().scrollOffset(), 600.0f);
    input().wheelScrolled(3);
    frames(1, kFrame);
    EXPECT_FLOAT_EQ(view().scrollOffset(), 420.0f);

    input().pointerMoved({kX, 300});
    input().wheelScrolled(3);
    frames(1, kFrame);
    EXPECT_FLOAT_EQ(view().scrollOffset(), 420.0f) << "a wheel outside the list leaves it";
}

TEST_F(ScrollViewTest, EntriesOutsideTheViewportAreNeitherHitNorDrawnThere) {
    // Entry2 spans y 560..760, right below the list.
    input().pointerPressed({kX, 700});
    frames(1, kFrame);
    input().pointerReleased({kX, 700});
    frames(1, kFrame);
    EXPECT_TRUE(calls("T:Take").empty()) << "a press below the list reaches no entry";
    EXPECT_EQ(ui().elementAt({kX, 700}), nullptr);

    // The 600x400 list centred on 1080x1920 starts at (1080 - 600) / 2 = 240 and (1920 - 400) / 2
    // = 760.
    const Rect viewport{240, 760, 600, 400};
    for (const UiDrawItem& item : ui().drawList()) {
        const std::string path = item.element->gameObject().path();
        // The prefix takes in the content and its entries but not the list's own image, which is
        // drawn unclipped.
        if (path.starts_with("Canvas/List/Content")) {
            // Must be an ASSERT, since the next line dereferences the clip.
            ASSERT_TRUE(item.clip) << path;
            EXPECT_EQ(*item.clip, viewport) << path;
        } else {
            EXPECT_FALSE(item.clip) << path << " lies outside every scroll view";
        }
    }

    // Scrolled by 200, Entry2 fills the lower half of the list and takes presses there.
    view().setScrollOffset(200);
    frames(1, kFrame);
    input().pointerPressed({kX, 800});
    frames(1, kFrame);
    input().pointerReleased({kX, 800});
    frames(1, kFrame);
    EXPECT_EQ(component<ClickTarget>("T").lastText, "Entry2");
}

TEST_F(ScrollViewTest, ClosingTheListMidDragLeavesItAtRestAndTheReleaseClicksNothing) {
    input().pointerPressed({kX, 900});
    frames(1, kFrame);
    input().pointerMoved({kX, 1000});
    frames(1, kFrame);
    // Without a drag under way the rest of the test would pass without proving anything.
    ASSERT_TRUE(view().dragging());
    object("Canvas/List").setActive(false);
    // The release arrives while the list is inactive, so the drag has to end without the list
    // handling it.
    input().pointerReleased({kX, 1000});
    frames(1, kFrame);
    object("Canvas/List").setActive(true);
    // Half a second of frames after showing the list again gives any leftover drag or click the
    // chance to appear.
    frames(30, kFrame);
    EXPECT_FALSE(view().dragging());
    EXPECT_EQ(view().velocity(), 0.0f);
    EXPECT_TRUE(calls("T:Take").empty());
}

} // namespace
} // namespace orbit::test
