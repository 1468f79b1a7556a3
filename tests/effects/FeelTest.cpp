// The small touches that make the game feel alive: notices that pop and fade, pickups that spin and
// spark, a click on every button, and music that follows the screen.

#include "effects/MusicSwitch.h"
#include "effects/NoticePop.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace orbit::test {
namespace {

// The notice starts inactive so that a test decides when a showing begins. Its shadow has an alpha
// of 0.5 against the notice's 1, which tells a fade that scales each text's own alpha from one
// that gives both the same value.
constexpr const char* kNoticeScene = R"({
  "objects": [
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Notice", "active": false, "components": [
            { "type": "UiRect", "anchoredPosition": [0, 100] },
            { "type": "Text", "text": "+2", "fontSize": 50, "color": [1, 1, 1, 1] },
            { "type": "NoticePop", "seconds": 2, "rise": 100, "pop": 0.4 } ],
          "children": [ { "name": "Shadow", "components": [ { "type": "UiRect" },
              { "type": "Text", "text": "+2", "fontSize": 50, "color": [0, 0, 0, 0.5] } ] } ] } ] }
  ]
})";

// The fixture is a member built anew for each test, and the helpers look objects up on every call,
// including while the notice is inactive.
class NoticePopTest : public ::testing::Test {
protected:
    void SetUp() override { fixture.load("Notice", kNoticeScene); }
    GameObject& notice() { return *fixture.scene().findObject("Canvas/Notice"); }
    Text& text(const char* path) { return *fixture.scene().findObject(path)->getComponent<Text>(); }
    float y() { return notice().getComponent<UiRect>()->anchoredPosition.y; }
    EngineFixture fixture;
};

TEST_F(NoticePopTest, PopsInRisesAndFadesThenHidingPutsItBack) {
    notice().setActive(true);
    fixture.frames(1);
    EXPECT_GT(text("Canvas/Notice").fontSize, 60) << "it appears larger";
    EXPECT_GT(text("Canvas/Notice/Shadow").fontSize, 60) << "and so does its shadow";
    fixture.frames(30); // half a second
    EXPECT_EQ(text("Canvas/Notice").fontSize, 50) << "then settles";
    EXPECT_EQ(text("Canvas/Notice").color.a, 1.0f) << "still fully there";
    EXPECT_GT(y(), 100.0f);
    // 1 + 30 + 84 = 115 frames at 60 a second is about 1.92 of the 2 seconds, so the notice is
    // nearly transparent and has risen almost the full 100, from 100 to 200.
    fixture.frames(84); // 1.9 s in all
    EXPECT_LT(text("Canvas/Notice").color.a, 0.2f) << "almost gone at the end";
    // The limit is half of the notice's because the shadow starts from half the alpha.
    EXPECT_LT(text("Canvas/Notice/Shadow").color.a, 0.1f);
    EXPECT_NEAR(y(), 200.0f, 2.0f);

    // The notice is hidden before its time is up, while its alpha and height are still changed.
    // Both must return to the scene's values, or the next showing would start from a faded, raised
    // notice.
    notice().setActive(false);
    fixture.frames(1);
    EXPECT_EQ(y(), 100.0f);
    EXPECT_EQ(text("Canvas/Notice").color.a, 1.0f);
    EXPECT_EQ(text("Canvas/Notice/Shadow").color.a, 0.5f);
    notice().setActive(true);
    fixture.frames(1);
    EXPECT_GT(text("Canvas/Notice").fontSize, 60) << "each showing starts over";
    EXPECT_EQ(text("Canvas/Notice").color.a, 1.0f);
}

// The click source does not play on awake, so it is silent until a button is clicked. The run's
// music sits on an inactive object, and the three buttons are a visible one, one inside an
// inactive panel and one that is not interactable.
constexpr const char* kSoundsScene = R"({
  "objects": [
    { "name": "Sounds", "components": [
        { "type": "MusicSwitch", "MenuMusic": "Sounds/Menu", "RunMusic": "Sounds/Run", "MenuScreens": ["Canvas/Menu"] } ],
      "children": [
        { "name": "Click", "components": [ { "type": "AudioSource", "clip": "Click" }, { "type": "ButtonClickSound" } ] },
        { "name": "Menu", "components": [ { "type": "AudioSource", "clip": "MenuMusic", "loop": true, "playOnAwake": true } ] },
        { "name": "Run", "active": false, "components": [ { "type": "AudioSource", "clip": "RunMusic", "loop": true, "playOnAwake": true } ] } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Menu", "components": [ { "type": "UiRect" } ], "children": [
            { "name": "Shown", "components": [ { "type": "UiRect" }, { "type": "Button" } ] },
            { "name": "Panel", "active": false, "components": [ { "type": "UiRect" } ], "children": [
                { "name": "Hidden", "components": [ { "type": "UiRect" }, { "type": "Button" } ] } ] },
            { "name": "Dead", "components": [ { "type": "UiRect" }, { "type": "Button", "interactable": false } ] } ] } ] }
  ]
})";

class SoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixture.load("Sounds", kSoundsScene);
        // One frame runs before each test so that the scene's components have had their first
        // update.
        fixture.frames(1);
    }
    AudioSource& source(const char* path) {
        return *fixture.scene().findObject(path)->getComponent<AudioSource>();
    }
    Button& button(const char* path) { return *fixture.scene().findObject(path)->getComponent<Button>(); }
    EngineFixture fixture;
};

TEST_F(SoundsTest, EveryButtonThatClicksMakesTheClickSound) {
    struct Case {
        const char* button;
        bool heard;
    };
    for (const Case& c : {Case{"Canvas/Menu/Shown", true}, Case{"Canvas/Menu/Panel/Hidden", true},
                          Case{"Canvas/Menu/Dead", false}}) {
        SCOPED_TRACE(c.button);
        // Silences the click left over from the previous case, so that isPlaying below answers for
        // this button alone.
        source("Sounds/Click").stop();
        // The panel was inactive when the scene loaded and through the first frame. Opening it
        // only now checks that a button hidden at the start gets the sound too.
        fixture.scene().findObject("Canvas/Menu/Panel")->setActive(true);
        // Counted after the panel opens and before the click, so a sound that hooked itself in as
        // a listener during the click or the frame after it would show as a difference.
        const std::size_t listeners = button(c.button).listenerCount();
        button(c.button).click();
        fixture.frames(1);
        EXPECT_EQ(source("Sounds/Click").isPlaying(), c.heard);
        EXPECT_EQ(button(c.button).listenerCount(), listeners) << "the button's own listeners are left alone";
    }
}

TEST_F(SoundsTest, TheMenuMusicPlaysWhileTheMenuShowsAndTheRunsOtherwise) {
    EXPECT_TRUE(source("Sounds/Menu").isPlaying());
    EXPECT_FALSE(fixture.scene().findObject("Sounds/Run")->activeSelf());
    // A switch that started the music again on every update would put the time back to the
    // beginning, so a time that has grown after ten frames shows that it leaves a playing source
    // alone.
    const double menuPlayed = source("Sounds/Menu").playbackTime();
    fixture.frames(10);
    EXPECT_GT(source("Sounds/Menu").playbackTime(), menuPlayed) << "the loop runs on, never restarted";

    // The menu is the only screen listed in MenuScreens, so hiding it must stop one track and
    // bring up the other within a single frame.
    fixture.scene().findObject("Canvas/Menu")->setActive(false);
    fixture.frames(1);
    EXPECT_FALSE(source("Sounds/Menu").isPlaying());
    EXPECT_TRUE(source("Sounds/Run").isPlaying());
    EXPECT_TRUE(source("Sounds/Run").loop);
}

} // namespace
} // namespace orbit::test
