// Getting around the game from the main menu of "Main": into the run through the start screen, the
// settings and social panels, the screens of their own and back, and the web links.

#include "fakes/FakeGameBackend.h"
#include "platform/ui/InputField.h"
#include "run/Movement.h"
#include "run/StartUI.h"
#include "shop/Btn.h"
#include "shop/GameScenes.h"
#include "shop/LinkButton.h"

#include <optional>

namespace orbit::test {
namespace {

// Drives the menu of "Main" mostly through button clicks and reads the outcome from active flags,
// the active or pending scene, the log and what the fake services recorded. Each test gets a new
// fixture object, hence its own engine and empty preferences, with "Main" loaded and run for one
// frame. Panel changes are checked straight after a click, while scene changes are checked after
// frames have run, so the frame counts are part of what is tested.
constexpr const char* kMenu = "Canvas/Menu";
constexpr const char* kMainPanel = "Canvas/Menu/MainMenu";
constexpr const char* kSettings = "Canvas/Menu/SettingsMenu";
constexpr const char* kSocial = "Canvas/Menu/SocialMenu";

class MenuNavigationTest : public GameScenes {
protected:
    void SetUp() override {
        load("Main");
        frames(1);
    }
    // A wrong path does not read as hidden: object() records a failure and throws, so a renamed
    // object cannot satisfy an EXPECT_FALSE.
    bool shown(const char* path) { return object(path).activeSelf(); }
    const std::string& sceneName() { return engine().scenes().activeSceneName(); }
};

TEST_F(MenuNavigationTest, PlayLeadsIntoTheStartScreenWhoseButtonStillStartsTheRun) {
    EXPECT_TRUE(shown(kMenu));
    EXPECT_FALSE(shown("Canvas/StartScreen")); // hidden, so nothing of it shows through the menu
    ASSERT_TRUE(click("Canvas/Menu/MainMenu/PlayButton"));
    EXPECT_FALSE(shown(kMenu));
    EXPECT_TRUE(shown("Canvas/StartScreen"));
    // Play only swaps the screens; the rocket must stand still until the start button is clicked.
    EXPECT_EQ(only<Movement>().speed, 0.0f);

    ASSERT_TRUE(click("Canvas/StartScreen/StartButton"));
    frames(1);
    EXPECT_FALSE(shown("Canvas/StartScreen"));
    // A lower bound, so a start speed above 17 passes too.
    EXPECT_GE(only<Movement>().speed, 17.0f);
    EXPECT_FALSE(ui().isPointerOverUi());
}

TEST_F(MenuNavigationTest, ARunStartedWithoutTheMenuTakesTheMenuAwaySoItCannotCoverTheRun) {
    // As the bot and scripts start a run: the start screen's own button, never the menu.
    only<StartUI>().StartButton();
    frames(1);
    EXPECT_FALSE(shown(kMenu));
    // Half the pixel size is the centre at any resolution: 1000 x 2000 gives (500, 1000).
    input().pointerMoved(screen().pixels() * 0.5f);
    EXPECT_FALSE(ui().isPointerOverUi()); // a press in the middle reaches the grapple, not the menu
}

TEST_F(MenuNavigationTest, PanelsOpenOverTheMenuAndCloseBackToIt) {
    ASSERT_TRUE(click("Canvas/Menu/MainMenu/SettingsButton"));
    EXPECT_TRUE(shown(kSettings));
    EXPECT_FALSE(shown(kMainPanel));
    ASSERT_TRUE(click("Canvas/Menu/SettingsMenu/BackButton"));
    EXPECT_FALSE(shown(kSettings));
    EXPECT_TRUE(shown(kMainPanel));

    ASSERT_TRUE(click("Canvas/Menu/MainMenu/SocialButton"));
    EXPECT_TRUE(shown(kSocial));
    EXPECT_FALSE(shown(kMainPanel));
    ASSERT_TRUE(click("Canvas/Menu/SocialMenu/BackButton"));
    EXPECT_FALSE(shown(kSocial));
    EXPECT_TRUE(shown(kMainPanel));
}

TEST_F(MenuNavigationTest, ClosingAPanelThatIsClosedOnlyShowsTheMenuAgain) {
    Btn& menu = component<Btn>("MenuManager");
    // Hidden by hand so that the first close has something to restore; the second close then runs
    // with the main panel already showing and must leave it so.
    object(kMainPanel).setActive(false);
    menu.SettingMenuCloseClick();
    EXPECT_TRUE(shown(kMainPanel));
    EXPECT_FALSE(shown(kSettings));
    EXPECT_FALSE(shown(kSocial));
    menu.SocialMenuCloseClick();
    EXPECT_TRUE(shown(kMainPanel));
    EXPECT_FALSE(shown(kSettings));
    EXPECT_FALSE(shown(kSocial));
    EXPECT_FALSE(shown("Canvas/StartScreen")) << "nothing of it shows behind the menu";
}

TEST_F(MenuNavigationTest, EveryScreenOfItsOwnIsReachedFromTheMenuAndLeadsBackToMain) {
    struct Case {
        const char* menuButton;
        const char* scene;
        const char* backButton;
    };
    const Case cases[] = {
        {"Canvas/Menu/MainMenu/RocketsButton", "RocketShop", "Canvas/Xbutton"},
        {"Canvas/Menu/MainMenu/PlanetsButton", "PlanetShop", "Canvas/Xbutton"},
        {"Canvas/Menu/MainMenu/LeaderboardButton", "Leaderboard", "Canvas/CloseButton"},
        {"Canvas/Menu/SettingsMenu/HapticFeedbackTest", "HapticFB", "Canvas/BackButton"},
        {"Canvas/Menu/SettingsMenu/HapticPatternTest", "HapticTest", "Canvas/BackButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Reloading each round drops the settings panel forced open in the previous one.
        load("Main");
        frames(1);
        object(kSettings).setActive(true); // the haptics tests are reached from the settings panel
        ASSERT_TRUE(click(c.menuButton));
        // More than one frame, because a shop's transition asks for its scene only in its first
        // frame and the load takes effect after that.
        frames(3);
        EXPECT_EQ(sceneName(), c.scene);
        ASSERT_TRUE(click(c.backButton));
        frames(1);
        EXPECT_EQ(sceneName(), "Main");
        EXPECT_TRUE(shown(kMenu)); // "Main" starts afresh, menu first
    }
}

TEST_F(MenuNavigationTest, ATransitionHidesTheMenuAndIsWhatLoadsTheShop) {
    ASSERT_TRUE(click("Canvas/Menu/MainMenu/RocketsButton"));
    EXPECT_TRUE(shown("Canvas/ShopTransition"));
    EXPECT_FALSE(shown(kMainPanel));
    // The click itself must request nothing; a request found here would mean the button had
    // bypassed the transition.
    EXPECT_EQ(engine().scenes().pendingScene(), std::nullopt); // the transition asks in its first frame
    frames(1);
    EXPECT_EQ(engine().scenes().pendingScene(), std::optional<std::string>("RocketShop"));
}

TEST_F(MenuNavigationTest, TheSocialLinksOpenTheirAddressesWithTheSystem) {
    ASSERT_TRUE(click("Canvas/Menu/MainMenu/SocialButton"));
    std::vector<std::string> expected;
    for (const char* link : {"Website", "News", "Community"}) {
        const std::string path = std::string(kSocial) + "/" + link;
        ASSERT_TRUE(click(path));
        // The expected address is read from the scene's own component, so changing a link in the
        // data keeps the test valid as long as it starts with https.
        expected.push_back(component<LinkButton>(path).URL);
        EXPECT_TRUE(expected.back().starts_with("https://")) << link;
    }
    // Comparing whole vectors also checks the order and that each click opened its address exactly
    // once.
    EXPECT_EQ(urls().opened(), expected);
}

TEST_F(MenuNavigationTest, ALinkWithoutAnAddressIsRefusedOutLoud) {
    LinkButton& link = component<LinkButton>("Canvas/Menu/SocialMenu/News");
    link.URL.clear();
    // Called directly on the emptied link: nothing may reach the opener, and the refusal must be
    // logged.
    link.URLClick();
    EXPECT_TRUE(urls().opened().empty());
    EXPECT_TRUE(engine().log().contains("has no URL to open"));
}

TEST_F(MenuNavigationTest, TheLeaderboardSendsTheNameTypedIntoItsField) {
    load("Leaderboard");
    frames(1);
    InputField& field = component<InputField>("Canvas/NameField");
    ASSERT_TRUE(field.beginEdit());
    field.typeText("Ann");
    field.endEdit();
    // The cast is to a reference, so a backend other than the fake throws std::bad_cast here.
    auto& backend = dynamic_cast<FakeGameBackend&>(Services::of(engine()).backend());
    // Exactly one entry: sending on each keystroke would give "A", "An", "Ann" and fail.
    EXPECT_EQ(backend.namesSet(), std::vector<std::string>{"Ann"});
}

} // namespace
} // namespace orbit::test
