// Pausing the game's own run scene: the pause button shows only while the rocket flies; it, Escape or P
// stops game time (the rocket stands still) and covers the screen; resuming lets the run go on, and MENU
// goes back to the main menu with time running.

#include "platform/headless/HeadlessRunner.h"
#include "platform/physics/SpringJoint.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "run/PauseMenu.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <string>

namespace orbit::test {
namespace {

// Every script in this file starts with these lines. The last one ends in a newline, so a test's
// own events can be appended directly, one JSON object per line. Escape goes down and up before
// the START click of frame 5, while the start screen is still showing.
constexpr const char* kStartRun = R"({"at": 1, "do": "click", "object": "Canvas/Menu/MainMenu/PlayButton"}
{"at": 3, "do": "key_down", "key": "escape"}
{"at": 4, "do": "key_up", "key": "escape"}
{"at": 5, "do": "click", "object": "Canvas/StartScreen/StartButton"}
)";

// Members are built in declaration order, so engine must stay above runner, which is constructed
// from it. The constructor uses EXPECT because a fatal ASSERT returns from its function and cannot
// be used in a constructor.
struct PauseRun {
    explicit PauseRun(const std::string& script) : runner(engine) {
        addTestSystems(engine);
        const Status loaded = runner.loadScript(std::string(kStartRun) + script);
        EXPECT_TRUE(loaded) << loaded.error();
        const Status main = engine.scenes().loadNow("Main");
        EXPECT_TRUE(main) << main.error();
    }
    // The path must exist in the active scene, since the result is dereferenced directly. Looking
    // it up on each call matters once MENU has replaced the scene: a reference kept from before
    // would point into the old one.
    GameObject& object(const char* path) { return *engine.scene().findObject(path); }
    float rocketZ() { return engine.scene().findWithTag("Player")->transform().position().z; }

    Engine engine;
    HeadlessRunner runner;
};

TEST(Pause, TheButtonShowsOnlyWhileTheRocketFlies) {
    PauseRun run("");
    // Five frames take in the Escape of frame 3; the START click takes effect within the next
    // three.
    ASSERT_TRUE(run.runner.run(5));
    EXPECT_FALSE(run.object("Canvas/PauseButton").activeSelf()) << "on the start screen";
    EXPECT_FALSE(run.object("Canvas/PausePanel").activeSelf()) << "Escape on the start screen pauses nothing";
    EXPECT_FALSE(run.engine.timePaused());
    ASSERT_TRUE(run.runner.run(3));
    EXPECT_TRUE(run.object("Canvas/PauseButton").activeSelf()) << "once the rocket flies";
}

TEST(Pause, EscapeThePauseButtonAndPStopTimeAndResumeLetsItRun) {
    // Both fragments end in a newline because they are joined into one script.
    struct Case {
        const char* name;
        std::string pause;
        std::string resume;
    };
    // Escape is released at frame 31 so that frame 50 can press it anew. P stays down to the end
    // of its case, so a held key must not pause again after RESUME.
    const Case cases[] = {
        {"Escape, then Escape",
         R"({"at": 30, "do": "key_down", "key": "escape"})"
         "\n"
         R"({"at": 31, "do": "key_up", "key": "escape"})"
         "\n",
         R"({"at": 50, "do": "key_down", "key": "escape"})"
         "\n"},
        {"the pause button, then RESUME",
         R"({"at": 30, "do": "click", "object": "Canvas/PauseButton"})"
         "\n",
         R"({"at": 50, "do": "click", "object": "Canvas/PausePanel/ResumeButton"})"
         "\n"},
        {"P, then RESUME",
         R"({"at": 30, "do": "key_down", "key": "p"})"
         "\n",
         R"({"at": 50, "do": "click", "object": "Canvas/PausePanel/ResumeButton"})"
         "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PauseRun run(c.pause + c.resume);
        // Pausing happens at frame 30 and resuming at 50. The checks fall after 33 frames, after
        // 48 (33 + 15), still paused, and after 58 (48 + 10), running again.
        ASSERT_TRUE(run.runner.run(33));
        EXPECT_TRUE(run.engine.timePaused());
        EXPECT_TRUE(run.object("Canvas/PausePanel").activeSelf());
        EXPECT_FALSE(run.object("Canvas/PauseButton").activeSelf());
        const float standing = run.rocketZ();
        ASSERT_TRUE(run.runner.run(15));
        // Exact equality is intended: with time stopped, not even a tiny drift is accepted.
        EXPECT_EQ(run.rocketZ(), standing) << "the rocket stands still while paused";

        ASSERT_TRUE(run.runner.run(10));
        EXPECT_FALSE(run.engine.timePaused());
        EXPECT_FALSE(run.object("Canvas/PausePanel").activeSelf());
        EXPECT_GT(run.rocketZ(), standing) << "the run goes on";
    }
}

TEST(Pause, APressWhilePausedFiresNoCableAndMenuGoesBackToTheMainMenuWithTimeRunning) {
    PauseRun run(R"({"at": 30, "do": "click", "object": "Canvas/PauseButton"}
{"at": 34, "do": "pointer_down", "x": 540, "y": 700}
{"at": 36, "do": "pointer_up", "x": 540, "y": 700}
{"at": 40, "do": "click", "object": "Canvas/PausePanel/MenuButton"}
)");
    // 36 frames take in the press of frame 34 but not the MENU click of frame 40, so the joint is
    // looked for in the paused run, not in the fresh scene.
    ASSERT_TRUE(run.runner.run(36));
    EXPECT_TRUE(run.engine.scene().findWithTag("Player")->getComponents<SpringJoint>().empty());
    ASSERT_TRUE(run.runner.run(10));
    // Time is asked of the engine, which outlives the scene change; the new scene's own paused
    // field is checked separately below.
    EXPECT_FALSE(run.engine.timePaused());
    EXPECT_TRUE(run.object("Canvas/Menu").activeInHierarchy()) << "a fresh Main, on its menu";
    EXPECT_FALSE(run.object("Canvas/StartScreen").activeSelf()) << "hidden while the menu is up";
    EXPECT_FALSE(run.engine.scene().findObjectOfType<PauseMenu>()->paused);
}

} // namespace
} // namespace orbit::test
