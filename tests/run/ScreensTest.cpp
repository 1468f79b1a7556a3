// The run's screens and the scene flow: the start and death screens follow the stored values every frame;
// restarting reloads the scene, counting restarts after a watched advert; the "Trans" key decides whether a
// reloaded scene shows its transition object; a scene object carrying TransScene changes scene at once.

#include "RunFixture.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/physics/SpringJoint.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "run/GrapplingGun.h"
#include "run/LsceneManag.h"
#include "run/Movement.h"
#include "run/PointTrigger.h"
#include "state/PrefKeys.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace orbit::test {
namespace {

using nlohmann::json;

// A run scene reduced to its screens: the start screen with its button, and a death screen (shown here
// from the start, as after a death) with its texts and restart button.
constexpr const char* kRunScene = R"({"objects": [
  {"name": "Rocket", "components": [{"type": "Movement", "speed": 0}, {"type": "PointTrigger"}]},
  {"name": "GameManager", "components": [{"type": "StartUI", "BeginUI": "Canvas/StartScreen",
                                          "HighScoreText": "Canvas/StartScreen/HighScore"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "StartScreen", "components": [{"type": "UiRect"}], "children": [
      {"name": "HighScore", "components": [{"type": "UiRect"}, {"type": "Text", "text": "-"}]},
      {"name": "StartButton", "components": [
        {"type": "UiRect"},
        {"type": "Button",
         "onClick": [{"object": "GameManager", "component": "StartUI", "method": "StartButton"}]}]}]},
    {"name": "DeathScreen", "components": [
      {"type": "UiRect"},
      {"type": "DeadUI", "ScoreTXT": "Canvas/DeathScreen/Score",
       "HighScoreText": "Canvas/DeathScreen/HighScore"}],
     "children": [
      {"name": "Score", "components": [{"type": "UiRect"}, {"type": "Text", "text": "-"}]},
      {"name": "HighScore", "components": [{"type": "UiRect"}, {"type": "Text", "text": "-"}]},
      {"name": "RestartButton", "components": [
        {"type": "UiRect"},
        {"type": "Button",
         "onClick": [{"object": "Canvas/DeathScreen", "component": "DeadUI",
                      "method": "restartButton"}]}]}]}]}]})";

// A scene of the shop kind: a transition object and the component that reloads or leaves the scene.
constexpr const char* kFlowScene = R"({"objects": [
  {"name": "Transition"},
  {"name": "Flow", "components": [{"type": "LsceneManag", "TransitionObj": "Transition"}]}]})";

// A one-object scene that stands in for whichever scene a test moves to: it is registered below as
// "Main", "Next" and "Later". The marker object lets a test tell that this content was really
// loaded, not just that the active name changed.
constexpr const char* kStubMain = R"({"objects": [{"name": "MainMarker"}]})";

class ScreensTest : public RunTest {
protected:
    // Steps one frame after loading, because the screens write their texts and the stored values
    // while frames run. The placeholder "-" in the scene's texts would still be there if no frame
    // had written them.
    void loadRun() {
        loadJson("Run", json::parse(kRunScene));
        steps(1);
    }
    std::string text(std::string_view path) { return component<Text>(path).text; }
    // A failed ASSERT in here records the failure and returns from this helper only, so the
    // calling test carries on with its next line.
    void click(std::string_view path) { ASSERT_TRUE(component<Button>(path).click()); }
};

TEST_F(ScreensTest, TheStartScreenFollowsTheHighscoreEveryFrameAndItsButtonStartsTheRun) {
    // Stored as 1 before the load, so the 0 read afterwards must have been written by the running
    // scene and cannot be a leftover or a missing key.
    prefs().setFloat(keys::kTrans, 1);
    prefs().setFloat(keys::kHighscore, 5);
    loadRun();
    EXPECT_FLOAT_EQ(prefs().getFloat(keys::kTrans), 0.0f) << "the start screen clears the restart mark";
    EXPECT_EQ(text("Canvas/StartScreen/HighScore"), "5");

    // Changed while the scene is already running, so a text filled in only once at start-up would
    // still read "5". The half also shows that the fraction is kept.
    prefs().setFloat(keys::kHighscore, 12.5f);
    steps(1);
    EXPECT_EQ(text("Canvas/StartScreen/HighScore"), "12.5");

    click("Canvas/StartScreen/StartButton");
    EXPECT_FALSE(object("Canvas/StartScreen").activeSelf());
    // The scene gives Movement a speed of 0, so 17 can only come from the click, which the
    // button's onClick entry routes to StartUI's StartButton method.
    EXPECT_FLOAT_EQ(only<Movement>().speed, 17.0f);
}

TEST_F(ScreensTest, TheDeathScreenFollowsTheScoreAndTheHighscoreEveryFrame) {
    loadRun();
    EXPECT_EQ(text("Canvas/DeathScreen/Score"), "0");
    EXPECT_EQ(text("Canvas/DeathScreen/HighScore"), "0");

    // The two numbers differ so that texts wired to each other's value would fail. Neither goes
    // through a reload, only through the next frame.
    only<PointTrigger>().PointScore = 14;
    prefs().setFloat(keys::kHighscore, 30);
    steps(1);
    EXPECT_EQ(text("Canvas/DeathScreen/Score"), "14");
    EXPECT_EQ(text("Canvas/DeathScreen/HighScore"), "30");
}

TEST(Screens, RestartingReloadsTheRunAndCountsRestartsOnlyAfterAWatchedAdvert) {
    // The first two values are stored before the scene loads, and the last two are what
    // WatchableFloat must hold after each restart. An empty optional means that the key does not
    // exist, which is a different state from a stored 0.
    struct Case {
        float waitReward;
        std::optional<float> watchable;
        std::optional<float> afterOneRestart;
        std::optional<float> afterTwoRestarts;
    };
    // With WaitReward25 at 0 or 3 the restarts leave the 2 alone, while at 4 it goes 2, 3, 4. A
    // missing key counts up from nothing to 1 and then 2, but with WaitReward25 at 0 it must not
    // even be created.
    const Case cases[] = {
        {0, 2.0f, 2.0f, 2.0f},
        {3, 2.0f, 2.0f, 2.0f},
        {4, 2.0f, 3.0f, 4.0f},
        {4, std::nullopt, 1.0f, 2.0f},
        {0, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("WaitReward25 " + std::to_string(c.waitReward) + ", WatchableFloat " +
                     (c.watchable ? std::to_string(*c.watchable) : std::string("missing")));
        // A new fixture for each case, since the cases with a missing key depend on no earlier
        // case having stored it.
        RunFixture f;
        f.prefs().setFloat(keys::kWaitReward25, c.waitReward);
        if (c.watchable) {
            f.prefs().setFloat(keys::kWatchableFloat, *c.watchable);
        }
        f.loadJson("Run", json::parse(kRunScene));
        f.steps(1);
        f.only<PointTrigger>().PointScore = 9;
        // The Ref turns false once its object is destroyed, so it can be tested after the reload,
        // when a plain pointer would dangle.
        const Ref<GameObject> firstRocket = f.object("Rocket").ref();

        // The click only asks for the reload, and the step after it carries it out. The button is
        // looked up on each call because the previous one went away with its scene.
        auto restart = [&f] {
            ASSERT_TRUE(f.component<Button>("Canvas/DeathScreen/RestartButton").click());
            f.steps(1);
        };
        // A float alone cannot say that the key is missing, so its presence is checked first.
        auto watchable = [&f]() -> std::optional<float> {
            return f.hasPref(keys::kWatchableFloat)
                       ? std::optional<float>(f.prefs().getFloat(keys::kWatchableFloat))
                       : std::nullopt;
        };
        restart();
        EXPECT_EQ(watchable(), c.afterOneRestart);
        EXPECT_FALSE(firstRocket) << "the scene was loaded afresh";
        EXPECT_FLOAT_EQ(f.only<PointTrigger>().PointScore, 0.0f) << "a new run starts from the scene's score";
        restart();
        EXPECT_EQ(watchable(), c.afterTwoRestarts);
    }
}

TEST(Screens, TheTransitionObjectHidesOnlyWhileTransIsExactlyOne) {
    struct Case {
        std::optional<float> trans;
        bool shown;
    };
    // 0.99 and 2 sit on either side of the one hiding value, which rules out rounding, a "not
    // zero" test and an "at least 1" test.
    const Case cases[] = {{std::nullopt, true}, {0.0f, true}, {1.0f, false}, {2.0f, true}, {0.99f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trans ? std::to_string(*c.trans) : std::string("missing"));
        RunFixture f;
        f.loadJson("Shop", json::parse(kFlowScene));
        // Stored after the load but before the first step, so the key has to be read when the
        // first frame runs.
        if (c.trans) {
            f.prefs().setFloat(keys::kTrans, *c.trans);
        }
        f.steps(1);
        EXPECT_EQ(f.object("Transition").activeSelf(), c.shown);
    }
}

TEST_F(ScreensTest, RestartSceneReloadsWithTheTransitionObjectHidden) {
    loadJson("Shop", json::parse(kFlowScene));
    steps(1);
    ASSERT_TRUE(object("Transition").activeSelf());
    const Ref<GameObject> before = object("Transition").ref();

    only<LsceneManag>().restartScene();
    // Checked before the step: the mark is already stored when restartScene returns, so the
    // reloaded scene finds it in its first frame.
    EXPECT_FLOAT_EQ(prefs().getFloat(keys::kTrans), 1.0f);
    steps(1);
    EXPECT_FALSE(before) << "the scene was loaded afresh";
    EXPECT_EQ(engine().scenes().activeSceneName(), "Shop");
    EXPECT_FALSE(object("Transition").activeSelf()) << "hidden from the reloaded scene's first frame";

    // Quitting clears the mark, so the next start shows the transition again.
    engine().quit();
    EXPECT_FLOAT_EQ(prefs().getFloat(keys::kTrans), 0.0f);
}

TEST_F(ScreensTest, CloseGoesToTheMainScene) {
    // The target has to be registered under the name that CloseBtn asks for before the change is
    // carried out.
    addScene("Main", kStubMain);
    loadJson("Shop", json::parse(kFlowScene));
    steps(1);
    only<LsceneManag>().CloseBtn();
    steps(1);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Main");
    EXPECT_NE(scene().findObject("MainMarker"), nullptr);
}

TEST_F(ScreensTest, TransSceneChangesSceneInItsFirstActiveFrame) {
    addScene("Next", kStubMain);
    loadJson("Here", json::parse(R"({"objects": [
      {"name": "GoNow", "components": [{"type": "TransScene", "SceneName": "Next"}]}]})"));
    // The component makes its request during this frame, so "Next" is still only pending when the
    // frame ends and the following step switches to it. A request made between steps, as in the
    // restart test, needs just one.
    steps(1);
    EXPECT_EQ(engine().scenes().pendingScene(), std::optional<std::string>("Next"));
    steps(1);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Next");
}

TEST_F(ScreensTest, AHiddenTransSceneWaitsUntilItIsShown) {
    addScene("Later", kStubMain);
    loadJson("Here", json::parse(R"({"objects": [
      {"name": "GoLater", "active": false,
       "components": [{"type": "TransScene", "SceneName": "Later"}]}]})"));
    // An active TransScene would have left within two steps, so three are enough to show that the
    // hidden one is not running.
    steps(3);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Here");
    object("GoLater").setActive(true);
    // One step for the newly shown object to make its request and one for the scene to change.
    steps(2);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Later");
}

// The game's own run scene, driven by a script: the start screen and the loadout follow the stored values,
// and the start button sets the run going without any grapple. (Where things sit on screen is left to the
// scene's own tests.)
TEST(Screens, TheGamesRunSceneStartsTheRunFromItsStartButton) {
    Engine engine;
    test::addTestSystems(engine);
    HeadlessRunner runner(engine);
    // One JSON entry to a line, each run at the frame in "at". The stored values go in at frame 0,
    // ahead of the first click.
    const Status script =
        runner.loadScript(R"({"at": 0, "do": "set_pref", "key": "Highscore", "float": 42})"
                          "\n"
                          R"({"at": 0, "do": "set_pref", "key": "DefaultSelect", "float": 1})"
                          "\n"
                          R"({"at": 0, "do": "set_pref", "key": "StingerSelect", "float": 2})"
                          "\n"
                          R"({"at": 1, "do": "click", "object": "Canvas/Menu/MainMenu/PlayButton"})"
                          "\n"
                          R"({"at": 2, "do": "click", "object": "Canvas/StartScreen/StartButton"})"
                          "\n");
    ASSERT_TRUE(script) << script.error();
    const Status loaded = engine.scenes().loadNow("Main");
    ASSERT_TRUE(loaded) << loaded.error();
    // Runs frames 0 and 1, so the menu has been left but the Start click at frame 2 is still to
    // come and the start screen can be read.
    ASSERT_TRUE(runner.run(2));
    Scene& scene = engine.scene();
    EXPECT_EQ(scene.findObject("Canvas/StartScreen/HighScore")->getComponent<Text>()->text, "42");
    // Of the two stored selections, 1 leaves its skin hidden and 2 shows it.
    EXPECT_FALSE(scene.findObject("Rocket/Skins/DefaultSkin")->activeSelf());
    EXPECT_TRUE(scene.findObject("Rocket/Skins/StingerSkin")->activeSelf());

    ASSERT_TRUE(runner.run(3));
    EXPECT_FALSE(scene.findObject("Canvas/StartScreen")->activeSelf());
    GameObject* rocket = scene.findWithTag("Player");
    // Stops the test here if no object has the tag, since the lines below dereference the pointer.
    ASSERT_NE(rocket, nullptr);
    EXPECT_FLOAT_EQ(rocket->getComponent<Movement>()->speed, 17.0f);
    // Looks at the rocket's joints as well as the gun's own state, so a spring left attached would
    // show even if the gun reported no grapple.
    EXPECT_TRUE(rocket->getComponents<SpringJoint>().empty());
    EXPECT_FALSE(scene.findObjectOfType<GrapplingGun>()->IsGrappling());
}

} // namespace
} // namespace orbit::test
