// Where the game's run scene opens: on the main menu at the first start, when coming back from another
// scene and after MENU on the death screen; on the start screen after RESTART on the death screen or a
// shop's LAUNCH, where the next touch anywhere starts the run. A screen that is not shown draws nothing.

#include "platform/headless/HeadlessRunner.h"
#include "platform/physics/SpringJoint.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiState.h"
#include "run/Movement.h"
#include "run/WallTouch.h"
#include "shop/LaunchBtn.h"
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

    /// A press and release at a point of the runner's 1080 x 1920 screen that is on no button.
    void tapAt(int x, int y) {
        const std::string at = R"("x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y);
        const Status script = runner.loadScript(R"({"at": 0, "do": "pointer_down", )" + at + "}\n" +
                                                R"({"at": 1, "do": "pointer_up", )" + at + "}\n");
        ASSERT_TRUE(script) << script.error();
        ASSERT_TRUE(runner.run(3));
    }
    float speed() { return engine.scene().findObjectOfType<Movement>()->speed; }
    /// How many of the interface's drawn elements lie under the object at a path.
    int drawnUnder(const char* path) {
        const Transform& root = engine.scene().findObject(path)->transform();
        int count = 0;
        for (const UiDrawItem& item : UiState::of(engine)->drawList()) {
            for (const Transform* node = &item.element->gameObject().transform(); node != nullptr;
                 node = node->parent()) {
                count += node == &root ? 1 : 0;
            }
        }
        return count;
    }

    Engine engine;
    HeadlessRunner runner;
};

TEST_F(RestartFlow, ATouchAnywhereAfterRestartStartsTheRunAndMenuLeadsBackToTheMenu) {
    ASSERT_TRUE(engine.scenes().loadNow("Main"));
    ASSERT_TRUE(runner.run(2));
    playUntilDeath();
    EXPECT_TRUE(shown("Canvas/DeathScreen/MenuButton")) << "beside RESTART";
    click("Canvas/DeathScreen/RestartButton");
    expectStartScreen();
    tapAt(900, 1000); // far from the START button, over the track
    EXPECT_FLOAT_EQ(speed(), 17.0f) << "one touch, anywhere, starts the run";
    EXPECT_TRUE(engine.scene().findWithTag("Player")->getComponents<SpringJoint>().empty())
        << "the touch that starts the run fires no cable";

    for (int frame = 0; frame < 3000 && !engine.scene().findObjectOfType<WallTouch>()->shake; ++frame) {
        ASSERT_TRUE(runner.run(1));
    }
    ASSERT_TRUE(runner.run(2));
    click("Canvas/DeathScreen/MenuButton");
    expectMenu();
    EXPECT_FALSE(shown("Canvas/StartScreen"));
    EXPECT_FALSE(engine.scene().findObjectOfType<WallTouch>()->shake) << "a fresh Main";
}

TEST_F(RestartFlow, LaunchInAShopLandsOnTheStartScreenOneTouchFromTheRun) {
    for (const char* shop : {"RocketShop", "PlanetShop"}) {
        SCOPED_TRACE(shop);
        ASSERT_TRUE(engine.scenes().loadNow(shop));
        ASSERT_TRUE(runner.run(2));
        engine.scene().findObjectOfType<LaunchBtn>()->OnPointerDown();
        ASSERT_TRUE(runner.run(20));
        ASSERT_EQ(engine.scenes().activeSceneName(), "Main");
        expectStartScreen();
        tapAt(200, 1200);
        EXPECT_FLOAT_EQ(speed(), 17.0f);
    }
}

TEST_F(RestartFlow, NothingOfAHiddenScreenIsDrawn) {
    ASSERT_TRUE(engine.scenes().loadNow("Main"));
    ASSERT_TRUE(runner.run(2));
    expectMenu();
    EXPECT_GT(drawnUnder("Canvas/Menu"), 0);
    EXPECT_EQ(drawnUnder("Canvas/StartScreen"), 0) << "behind the main menu";
    for (const char* panel : {"Canvas/Menu/MainMenu/SettingsButton", "Canvas/Menu/MainMenu/SocialButton"}) {
        click(panel);
        EXPECT_EQ(drawnUnder("Canvas/StartScreen"), 0) << "behind " << panel;
        EXPECT_EQ(drawnUnder("Canvas/Menu/MainMenu"), 0) << "behind " << panel;
    }
    engine.scenes().loadScene("Main");
    ASSERT_TRUE(runner.run(2));
    click("Canvas/Menu/MainMenu/PlayButton");
    EXPECT_EQ(drawnUnder("Canvas/Menu"), 0) << "behind the start screen";
    EXPECT_GT(drawnUnder("Canvas/StartScreen"), 0);
}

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
