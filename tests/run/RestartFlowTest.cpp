// Where the game's run scene opens: on the main menu at the first start and when coming back from another
// scene, on the start screen after RESTART on the death screen, one tap from the next run.

#include "platform/headless/HeadlessRunner.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "run/Movement.h"
#include "run/WallTouch.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <string>

namespace orbit::test {
namespace {

class RestartFlow : public ::testing::Test {
protected:
    RestartFlow() : runner(engine) { addTestSystems(engine); }

    bool shown(const char* path) { return engine.scene().findObject(path)->activeInHierarchy(); }
    void expectMenu() { EXPECT_TRUE(shown("Canvas/Menu/MainMenu")); }
    void expectStartScreen() {
        EXPECT_FALSE(shown("Canvas/Menu/MainMenu"));
        EXPECT_TRUE(shown("Canvas/StartScreen/StartButton"));
    }
    void click(const char* path) {
        const Status script =
            runner.loadScript(R"({"at": 0, "do": "click", "object": ")" + std::string(path) + "\"}\n");
        ASSERT_TRUE(script) << script.error();
        ASSERT_TRUE(runner.run(3));
    }
    /// From the menu into a run that nobody steers, until it ends at the wall.
    void playUntilDeath() {
        click("Canvas/Menu/MainMenu/PlayButton");
        click("Canvas/StartScreen/StartButton");
        for (int frame = 0; frame < 3000 && !engine.scene().findObjectOfType<WallTouch>()->shake; ++frame) {
            ASSERT_TRUE(runner.run(1));
        }
        ASSERT_TRUE(engine.scene().findObjectOfType<WallTouch>()->shake) << "the run ended";
        ASSERT_TRUE(runner.run(2));
    }

    Engine engine;
    HeadlessRunner runner;
};

TEST_F(RestartFlow, RestartOpensOnTheStartScreenAndEverythingElseOnTheMenu) {
    ASSERT_TRUE(engine.scenes().loadNow("Main"));
    ASSERT_TRUE(runner.run(2));
    expectMenu();

    playUntilDeath();
    click("Canvas/DeathScreen/RestartButton");
    expectStartScreen();
    EXPECT_FALSE(engine.scene().findObjectOfType<WallTouch>()->shake) << "a fresh run";
    click("Canvas/StartScreen/StartButton");
    EXPECT_FLOAT_EQ(engine.scene().findObjectOfType<Movement>()->speed, 17.0f) << "one tap to the next run";

    // Away to a shop and back: the menu again, and so after a reload that no RESTART asked for.
    engine.scenes().loadScene("RocketShop");
    ASSERT_TRUE(runner.run(2));
    engine.scenes().loadScene("Main");
    ASSERT_TRUE(runner.run(2));
    expectMenu();
    engine.scenes().reloadActiveScene();
    ASSERT_TRUE(runner.run(2));
    expectMenu();
}

} // namespace
} // namespace orbit::test
