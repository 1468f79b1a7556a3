// Where on-screen elements land: UiRect anchors resolved through parents to the canvas and scaled to the
// screen, the canvas scale modes, and which element the pointer meets (topmost, active, raycast targets).

#include "UiTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace orbit::test {
namespace {

void expectRect(const Rect& got, const Rect& want, const std::string& what) {
    constexpr float kTolerance = 0.01f;
    EXPECT_NEAR(got.x, want.x, kTolerance) << what;
    EXPECT_NEAR(got.y, want.y, kTolerance) << what;
    EXPECT_NEAR(got.width, want.width, kTolerance) << what;
    EXPECT_NEAR(got.height, want.height, kTolerance) << what;
}

// A stretched panel with margins, a button pinned to the panel's top-right corner by its own top-right
// pivot, a label filling the button with a 10 px inset, and an icon with no UiRect (fills the label).
constexpr const char* kLayoutScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}], "children": [
    {"name": "Panel", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                      "sizeDelta": [-100, -200]}], "children": [
      {"name": "Button", "components": [{"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                         "pivot": [1, 1], "anchoredPosition": [-20, -30], "sizeDelta": [200, 100]}],
       "children": [
        {"name": "Label", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                          "sizeDelta": [-20, -20]}],
         "children": [{"name": "Icon", "components": [{"type": "Image"}]}]}]}]}]}]})";

struct LayoutCase {
    std::string name;
    Vector2 screen;
    Rect panel;  ///< screen pixels
    Rect button; ///< screen pixels
    Rect label;  ///< screen pixels
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class UiRectMapping : public ::testing::TestWithParam<LayoutCase>, protected UiFixture {};

TEST_P(UiRectMapping, AnchorsResolveThroughParentsAndScaleToTheScreen) {
    loadScene(kLayoutScene);
    const LayoutCase& c = GetParam();
    ASSERT_TRUE(screen().set(c.screen));
    expectRect(component<UiRect>("Canvas/Panel").screenRect(), c.panel, "panel");
    expectRect(component<UiRect>("Canvas/Panel/Button").screenRect(), c.button, "button");
    expectRect(component<UiRect>("Canvas/Panel/Button/Label").screenRect(), c.label, "label");
    expectRect(component<Image>("Canvas/Panel/Button/Label/Icon").screenRect(), c.label,
               "icon fills its parent");
}

INSTANTIATE_TEST_SUITE_P(
    Ui, UiRectMapping,
    ::testing::Values(
        // The reference screen: one screen pixel per reference pixel.
        LayoutCase{
            "Reference", {1080, 1920}, {50, 100, 980, 1720}, {810, 1690, 200, 100}, {820, 1700, 180, 80}},
        // Half the size in both directions: everything halves.
        LayoutCase{"HalfSize", {540, 960}, {25, 50, 490, 860}, {405, 845, 100, 50}, {410, 850, 90, 40}},
        // A taller phone keeps scale 1; the panel stretches and the pinned button rides up with its corner.
        LayoutCase{
            "TallerPhone", {1080, 2340}, {50, 100, 980, 2140}, {810, 2110, 200, 100}, {820, 2120, 180, 80}}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) { return param.param.name; });

class UiLocalScale : public ::testing::Test, protected UiFixture {};

TEST_F(UiLocalScale, AnElementsLocalScaleScalesItsRectangleAboutItsPivotAndWhatLiesInside) {
    loadScene(kLayoutScene);
    ASSERT_TRUE(screen().set({1080, 1920}));
    // The button's pivot is its top-right corner: doubled in width and halved in height, it keeps that
    // corner where it was, and its label follows.
    object("Canvas/Panel/Button").transform().setLocalScale({2, 0.5f, 1});
    expectRect(component<UiRect>("Canvas/Panel/Button").screenRect(), {610, 1740, 400, 50}, "button");
    expectRect(component<UiRect>("Canvas/Panel/Button/Label").screenRect(), {620, 1750, 380, 30}, "label");
}

struct ScaleCase {
    Vector2 screen;
    CanvasScaleMode mode;
    float match;
    float scale;
};

TEST(CanvasScale, ExpandFitsTheWholeReferenceAndMatchBlendsWidthAndHeight) {
    const Vector2 reference{1080, 1920};
    const ScaleCase cases[] = {
        {{1080, 1920}, CanvasScaleMode::Expand, 0, 1.0f},
        {{540, 960}, CanvasScaleMode::Expand, 0, 0.5f},
        {{1280, 720}, CanvasScaleMode::Expand, 0, 0.375f}, // landscape window: height limits
        {{1080, 2340}, CanvasScaleMode::Expand, 0, 1.0f},  // tall phone: width limits
        {{2160, 960}, CanvasScaleMode::MatchWidthOrHeight, 0, 2.0f},
        {{2160, 960}, CanvasScaleMode::MatchWidthOrHeight, 1, 0.5f},
        {{2160, 960}, CanvasScaleMode::MatchWidthOrHeight, 0.5f, 1.0f}, // logarithmic, not linear (1.25)
        {{2160, 960}, CanvasScaleMode::MatchWidthOrHeight, 7, 0.5f},    // match kept within 0..1
        {{0, 960}, CanvasScaleMode::Expand, 0, 1.0f},                   // no usable screen: unscaled
    };
    for (const ScaleCase& c : cases) {
        EXPECT_NEAR(Canvas::scaleFactorFor(c.screen, reference, c.mode, c.match), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

// Two canvases: "Front" sorts above "Back" although it comes first. Inside Back, Lower and Upper overlap
// at the centre and Upper (the later sibling) is on top of Lower and of Lower's child.
constexpr const char* kStackScene = R"({"objects": [
  {"name": "Front", "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [
    {"name": "Badge", "components": [{"type": "UiRect", "anchoredPosition": [300, 0], "sizeDelta": [200, 200]},
                                     {"type": "Image"}]}]},
  {"name": "Back", "components": [{"type": "Canvas"}], "children": [
    {"name": "Lower", "components": [{"type": "UiRect", "sizeDelta": [800, 800]}, {"type": "Image"}],
     "children": [{"name": "Child", "components": [{"type": "UiRect", "sizeDelta": [100, 100]}, {"type": "Image"}]}]},
    {"name": "Upper", "components": [{"type": "UiRect", "sizeDelta": [400, 400]}, {"type": "Image"}]},
    {"name": "Badge", "components": [{"type": "UiRect", "anchoredPosition": [300, 0], "sizeDelta": [200, 200]},
                                     {"type": "Image"}]},
    {"name": "Caption", "components": [{"type": "UiRect", "anchoredPosition": [0, -450], "sizeDelta": [400, 50]},
                                       {"type": "Text", "text": "score"}]},
    {"name": "Hidden", "active": false,
     "components": [{"type": "UiRect", "anchoredPosition": [0, 700], "sizeDelta": [400, 300]}, {"type": "Image"}]}]}]})";

class UiStackTest : public ::testing::Test, protected UiFixture {
protected:
    std::string hitAt(Vector2 referencePixel) {
        UiElement* hit = ui().elementAt(referencePixel);
        return hit == nullptr ? "nothing" : hit->gameObject().path();
    }
};

TEST_F(UiStackTest, TheTopmostElementIsTheLaterSiblingOnTheHigherCanvas) {
    loadScene(kStackScene);
    const Vector2 centre{540, 960};
    EXPECT_EQ(hitAt(centre), "Back/Upper");
    EXPECT_EQ(hitAt(centre + Vector2{300, 0}), "Front/Badge");
    EXPECT_EQ(hitAt(centre + Vector2{-300, 300}), "Back/Lower");

    component<Image>("Back/Upper").raycastTarget = false;
    EXPECT_EQ(hitAt(centre), "Back/Lower/Child") << "a child draws over its parent";

    component<Canvas>("Front").sortingOrder = -1;
    EXPECT_EQ(hitAt(centre + Vector2{300, 0}), "Back/Badge");
}

TEST_F(UiStackTest, PointerIsOverUiOnlyOverShownRaycastTargets) {
    loadScene(kStackScene);
    struct Spot {
        const char* what;
        Vector2 pixel;
        bool over;
    };
    const Spot spots[] = {
        {"an image", {540, 960}, true},
        {"empty space", {50, 50}, false},
        {"a text that is no raycast target", {540, 510}, false},
        {"an inactive panel", {540, 1660}, false},
    };
    for (const Spot& spot : spots) {
        input().pointerMoved(spot.pixel);
        EXPECT_EQ(ui().isPointerOverUi(), spot.over) << spot.what;
    }

    component<Text>("Back/Caption").raycastTarget = true;
    input().pointerMoved({540, 510});
    EXPECT_TRUE(ui().isPointerOverUi()) << "a text that is a raycast target";

    object("Back/Hidden").setActive(true);
    input().pointerMoved({540, 1660});
    EXPECT_TRUE(ui().isPointerOverUi()) << "the panel once shown";

    component<Canvas>("Back").setEnabled(false);
    EXPECT_FALSE(ui().isPointerOverUi()) << "a disabled canvas shows nothing";
    object("Front").setActive(false);
    input().pointerMoved({840, 960});
    EXPECT_FALSE(ui().isPointerOverUi()) << "an inactive canvas shows nothing";
}

TEST_F(UiStackTest, ComponentsSeeWhetherThePressWasOverTheInterfaceInTheirUpdate) {
    loadScene(kStackScene);
    auto& sampler = scene().createObject("Sampler").addComponent<InputSampler>();
    input().pointerPressed({540, 960});
    frames(1);
    input().pointerReleased({540, 960});
    input().pointerPressed({50, 50});
    frames(2); // the release, then the press in the frame after
    ASSERT_EQ(sampler.overUi.size(), 3u);
    EXPECT_TRUE(sampler.samples[0].down && sampler.overUi[0]);
    EXPECT_TRUE(sampler.samples[2].down && !sampler.overUi[2]);
}

TEST_F(UiStackTest, TheDrawListRunsBottomUpSkipsHiddenElementsAndCarriesTheirRectangles) {
    loadScene(kStackScene);
    ASSERT_TRUE(screen().set({540, 960}));
    std::vector<std::string> order;
    for (const UiDrawItem& item : ui().drawList()) {
        order.push_back(item.element->gameObject().path());
        EXPECT_EQ(item.screenRect, item.element->screenRect()) << order.back();
    }
    const std::vector<std::string> want{"Back/Lower", "Back/Lower/Child", "Back/Upper",
                                        "Back/Badge", "Back/Caption",     "Front/Badge"};
    EXPECT_EQ(order, want);
}

} // namespace
} // namespace orbit::test
