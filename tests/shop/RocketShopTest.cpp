// The rocket shop as the player meets it: the carousel's glide and exclusive selection, the arrows, the
// opening turn to the selected rocket, buying and selecting, and the quick-pick list, all on the
// generated scene and pressed through the 3D view.

#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"
#include "shop/GameScenes.h"
#include "shop/RocketList.h"
#include "state/PrefKeys.h"

#include <map>

namespace orbit::test {
namespace {

// Plays the generated rocket shop through presses on its 3D objects and clicks on its quick-pick
// list. PlusNummer is the index of the rocket on show, from 0 for the default to 7 for MoonLander;
// the carousel moves models, texts and buttons to named spots to match it, and keeps the select
// marks, where 2 means selected and 1 not. Objects glide, so a test calls settle() before it
// compares positions. Preferences that the opening check must see are stored before a new load,
// because SetUp has already loaded the scene once.
class RocketShopTest : public GameScenes {
protected:
    void SetUp() override { load("RocketShop"); }

    RocketList& carousel() { return only<RocketList>(); }
    Vector3 spot(const char* name) { return position(std::string("Spots/") + name); }
    /// Past the opening check, with the objects settled on their spots.
    void settle() { play(2.5f); }
    /// Shows a rocket once the opening check has had its turn, and lets it glide in.
    void show(int index) {
        // Without this wait the opening check, which acts between 0.05 and 0.15 s after the load,
        // could replace the index set on the next line.
        play(0.2f);
        carousel().PlusNummer = static_cast<float>(index);
        settle();
    }
    Animator& arrowAnimator(const char* arrow) { return component<Animator>(arrow); }
    AudioSource& swoosh(const char* arrow) { return component<AudioSource>(arrow); }
    // Takes a snapshot of the stored preferences, read as floats. Two such maps compare as a
    // whole, so a key that was added, removed or changed makes them differ.
    std::map<std::string, float> floatPrefs() {
        std::map<std::string, float> values;
        for (const auto& entry : prefs().entries()) {
            values[entry.key] = prefs().getFloat(entry.key);
        }
        return values;
    }
};

TEST_F(RocketShopTest, AFreshInstallCountsTheDefaultAsSelectedAndMarksTheOthersOnly) {
    frames(1);
    // The loop starts at 1 because index 0, the default rocket, must stay unwritten, as checked
    // further down.
    for (int index = 1; index < 8; ++index) {
        EXPECT_EQ(pref(keys::RocketSelectKey(index)), 1.0f) << keys::RocketSelectKey(index);
    }
    settle();
    EXPECT_FALSE(written(keys::kDefaultSelect)); // never written: 0 stays the fresh install's choice
    EXPECT_EQ(carousel().PlusNummer, 0.0f);      // the opening check found no 2
    // On show and selected, the default has its launch button raised and its select button
    // lowered, its model on the ground and its text above the water. Stinger, not on show, has its
    // model in the air and its buy button down.
    EXPECT_TRUE(Near(position("Buttons/LaunchButton"), spot("ButtonAir")));
    EXPECT_TRUE(Near(position("Buttons/SelectButtonDefault"), spot("ButtonGround")));
    EXPECT_TRUE(Near(position("Models/RocketDefault"), spot("Ground")));
    EXPECT_TRUE(Near(position("Texts/RocketTextDefault"), spot("Abovewater")));
    EXPECT_TRUE(Near(position("Models/RocketStinger"), spot("Air")));
    EXPECT_TRUE(Near(position("Buttons/BuyButtonStinger"), spot("ButtonGround")));
}

TEST_F(RocketShopTest, ArrowsStepWithinTheEndsOnlyAndGiveFeedbackOnlyWhenTheyStep) {
    struct Case {
        const char* arrow;
        int from;
        int to;
    };
    const Case cases[] = {
        {"LeftArrow", 0, 0},  {"RightArrow", 7, 7}, {"LeftArrow", 3, 2},
        {"RightArrow", 3, 4}, {"LeftArrow", 7, 6},  {"RightArrow", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arrow) + " from " + std::to_string(c.from));
        // The new load gives arrows that have not played yet, which the empty state name and the
        // silent sound of a refused press depend on.
        load("RocketShop");
        show(c.from);
        tap(c.arrow);
        frames(1);
        EXPECT_EQ(carousel().PlusNummer, static_cast<float>(c.to));
        const bool stepped = c.from != c.to;
        // Both arrows use a state called "Right", the left one included, so the name does not tell
        // the direction.
        EXPECT_EQ(arrowAnimator(c.arrow).currentStateName(), stepped ? "Right" : "");
        EXPECT_EQ(swoosh(c.arrow).isPlaying(), stepped);
        // The arrow that was not pressed must stay still, which would show up feedback wired to
        // the wrong arrow.
        const char* other = std::string_view(c.arrow) == "LeftArrow" ? "RightArrow" : "LeftArrow";
        EXPECT_FALSE(arrowAnimator(other).isPlaying());
        EXPECT_FALSE(swoosh(other).isPlaying());
    }
}

TEST_F(RocketShopTest, APressWhileTheSwooshPlaysStepsAndAnimatesButDoesNotRestartTheSound) {
    show(3);
    tap("RightArrow");
    frames(1);
    // These frames let sound and animation move on from their start, so that a restart can be told
    // from playing on.
    frames(5);
    const double soundSoFar = swoosh("RightArrow").playbackTime();
    const float animationSoFar = arrowAnimator("RightArrow").normalizedTime();
    // If the sound had already ended, the second press would rightly start it again and the
    // comparison below would mean nothing.
    ASSERT_TRUE(swoosh("RightArrow").isPlaying());

    tap("RightArrow");
    frames(1);
    // Both presses count: 3 goes to 4 and then to 5, although the sound was still playing at the
    // second.
    EXPECT_EQ(carousel().PlusNummer, 5.0f);
    EXPECT_LT(arrowAnimator("RightArrow").normalizedTime(), animationSoFar); // the animation began again
    EXPECT_GT(swoosh("RightArrow").playbackTime(), soundSoFar);              // the sound played on
}

TEST_F(RocketShopTest, AnArrowReturnsToRestOnceItsPressHasPlayedThrough) {
    show(3);
    const Vector3 restScale = object("RightArrow/Tip").transform().localScale();
    tap("RightArrow");
    // The check falls in the middle of the animation, when the tip's scale must differ from its
    // resting value. Otherwise the later check for a return to rest would pass for an animation
    // that never moved it.
    frames(6);
    EXPECT_NE(object("RightArrow/Tip").transform().localScale().x, restScale.x);
    play(0.3f);
    EXPECT_FALSE(arrowAnimator("RightArrow").isPlaying());
    EXPECT_TRUE(Near(object("RightArrow/Tip").transform().localScale(), restScale, 1e-6f));
}

TEST_F(RocketShopTest, TheOpeningCheckTurnsToTheLastSelectedRocketInItsOwnOrder) {
    struct Case {
        std::vector<const char*> selected;
        float index;
    };
    // The check runs Default, Stinger, Soyuz, Shuttle, SpaceStation, ShuttleBooster, Apollo, MoonLander:
    // Apollo (5) comes after ShuttleBooster (6), so with both at 2 Apollo wins.
    const Case cases[] = {
        {{}, 0},
        {{"StingerSelect"}, 1},
        {{"StingerSelect", "ShuttleBoosterSelect", "ApolloSelect"}, 5},
        {{"ShuttleBoosterSelect", "SpaceStationSelect"}, 6},
        {{"MoonLanderSelect", "SoyuzSelect"}, 7},
        {{"DefaultSelect"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.empty() ? "none at 2" : c.selected.front());
        freshInstall();
        // A player who once chose another rocket has the default marked 1 by the carousel.
        prefs().setFloat(keys::kDefaultSelect, 1);
        for (const char* key : c.selected) {
            prefs().setFloat(key, 2);
        }
        // The preferences must be in place before this load, since the check runs once its scene
        // has been open for about 0.1 s.
        load("RocketShop");
        play(0.05f);
        EXPECT_EQ(carousel().PlusNummer, 0.0f); // the scene's value holds for the first 0.1 s
        play(0.1f);
        EXPECT_EQ(carousel().PlusNummer, c.index);
    }
}

TEST_F(RocketShopTest, BuyingTakesThePriceFromABalanceAtLeastAsLargeAndDoesNotSelect) {
    struct Case {
        float balance;
        bool bought;
        float left;
    };
    // Stinger costs 20.
    const Case cases[] = {{19, false, 19}, {20, true, 0}, {21, true, 1}, {0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("balance " + std::to_string(c.balance));
        freshInstall();
        prefs().setFloat(keys::kCrystal, c.balance);
        load("RocketShop");
        show(1);
        tap("Buttons/BuyButtonStinger");
        frames(1);
        EXPECT_EQ(pref(keys::kStingerBuy) == 2.0f, c.bought);
        EXPECT_EQ(pref(keys::kCrystal), c.left);
        // The 1 comes from the carousel, which marks the rockets that are not selected; the
        // purchase itself does not touch it.
        EXPECT_EQ(pref(keys::kStingerSelect), 1.0f); // bought or not, it is not selected
        EXPECT_EQ(object("Buttons/BuyButtonStinger").activeSelf(), !c.bought);
        EXPECT_EQ(object("Buttons/SelectButtonStinger").activeSelf(), c.bought);
        settle();
        // The default is still the selected rocket, so with Stinger on show the launch button
        // stays down even after a purchase.
        EXPECT_TRUE(Near(position("Buttons/LaunchButton"), spot("ButtonGround")));
    }
}

TEST_F(RocketShopTest, PressesQueuedInOneFrameBuyOnce) {
    prefs().setFloat(keys::kCrystal, 100);
    show(1);
    // The pixel is worked out once, and three full presses are then queued without a frame between
    // them, so a single frame has to handle them all.
    const Vector2 pixel = pixelOf("Buttons/BuyButtonStinger");
    for (int i = 0; i < 3; ++i) {
        input().pointerPressed(pixel);
        input().pointerReleased(pixel);
    }
    frames(1);
    EXPECT_EQ(pref(keys::kStingerBuy), 2.0f);
    // Only the first press pays: 100 - 20 = 80. If each of the three had been charged, 40 would be
    // left.
    EXPECT_EQ(pref(keys::kCrystal), 80.0f);
}

TEST_F(RocketShopTest, ASelectionBecomesExclusiveOnTheCarouselsNextStep) {
    // Ownership is written straight into the preferences, so the test needs no purchase and no
    // balance to reach the select button.
    prefs().setFloat(keys::kStingerBuy, 2);
    show(1);
    EXPECT_TRUE(Near(position("Buttons/SelectButtonStinger"), spot("ButtonAir")));
    EXPECT_TRUE(Near(position("Buttons/LaunchButton"), spot("ButtonGround")));

    tap("Buttons/SelectButtonStinger");
    frames(1);
    EXPECT_EQ(pref(keys::kStingerSelect), 2.0f);
    // The default had no written mark until now. The 1 appears in the same frame as the press, so
    // two rockets never count as selected once that frame is over.
    EXPECT_EQ(pref(keys::kDefaultSelect), 1.0f); // the former choice no longer counts
    settle();
    EXPECT_TRUE(Near(position("Buttons/LaunchButton"), spot("ButtonAir")));
    EXPECT_TRUE(Near(position("Buttons/SelectButtonStinger"), spot("ButtonGround")));

    // Going back to the default only shows it. Its select button is offered again and Stinger
    // keeps its 2, because looking at a rocket does not select it.
    tap("LeftArrow");
    settle();
    EXPECT_EQ(carousel().PlusNummer, 0.0f);
    EXPECT_TRUE(Near(position("Buttons/SelectButtonDefault"), spot("ButtonAir")));
    EXPECT_TRUE(Near(position("Buttons/LaunchButton"), spot("ButtonGround")));
    EXPECT_EQ(pref(keys::kDefaultSelect), 1.0f);
    EXPECT_EQ(pref(keys::kStingerSelect), 2.0f);
}

TEST_F(RocketShopTest, AnIndexThatIsNoRocketShowsNothingAndLeavesTheLaunchButton) {
    settle();
    const Vector3 launch = position("Buttons/LaunchButton");
    // 2.5 lies between Soyuz (2) and Shuttle (3). Rounding or truncating the index would bring one
    // of them down, so all three models checked must stay in the air.
    carousel().PlusNummer = 2.5f;
    settle();
    for (const char* model : {"Models/RocketDefault", "Models/RocketSoyuz", "Models/RocketShuttle"}) {
        EXPECT_TRUE(Near(position(model), spot("Air"))) << model;
    }
    // No rocket is on show to decide whether the launch button belongs up or down, so it stays
    // where it was.
    EXPECT_TRUE(Near(position("Buttons/LaunchButton"), launch));
}

TEST_F(RocketShopTest, AQuickPickJumpsStraightToTheRocketWithoutSoundOrPreferenceWrites) {
    // Settling first lets the carousel write its marks of 1, so they are already in the snapshot
    // taken before the pick.
    settle();
    tap("MenuButton");
    frames(1);
    for (const char* open : {"Canvas/ScrollMenu", "Canvas/ScrollBackGround", "Canvas/ScrollBlocker"}) {
        EXPECT_TRUE(object(open).activeSelf()) << open;
    }
    EXPECT_FALSE(object("Canvas/GemsIcon").activeSelf());
    EXPECT_FALSE(object("Canvas/Xbutton").activeSelf());
    const std::map<std::string, float> before = floatPrefs();

    ASSERT_TRUE(click("Canvas/ScrollMenu/List/Content/MoonLanderEntry"));
    // The index is checked before any further frame, so the click itself must set it; the glide
    // and the closed list are checked after settling.
    EXPECT_EQ(carousel().PlusNummer, 7.0f);
    settle();
    EXPECT_FALSE(object("Canvas/ScrollMenu").activeSelf());
    EXPECT_TRUE(object("Canvas/GemsIcon").activeSelf());
    EXPECT_TRUE(object("Canvas/Xbutton").activeSelf());
    EXPECT_TRUE(Near(position("Models/RocketMoonLander"), spot("Ground")));
    EXPECT_TRUE(Near(position("Models/RocketDefault"), spot("Air")));
    EXPECT_TRUE(Near(position("Buttons/LaunchButton"), spot("ButtonGround"))); // MoonLander is not selected
    // The jump from 0 to 7 passes six rockets without using either arrow, so neither may animate
    // or sound.
    for (const char* arrow : {"LeftArrow", "RightArrow"}) {
        EXPECT_FALSE(arrowAnimator(arrow).isPlaying()) << arrow;
        EXPECT_FALSE(swoosh(arrow).isPlaying()) << arrow;
    }
    // This holds after the 2.5 s of settling too, so neither the pick nor the carousel's later
    // steps may change a preference.
    EXPECT_EQ(floatPrefs(), before);
}

TEST_F(RocketShopTest, PickingTheRocketOnShowOnlyClosesTheList) {
    show(4);
    tap("MenuButton");
    frames(1);
    // SpaceStation is index 4 and already on show, so the index has nothing to change to; the list
    // must close all the same.
    ASSERT_TRUE(click("Canvas/ScrollMenu/List/Content/SpaceStationEntry"));
    frames(1);
    EXPECT_EQ(carousel().PlusNummer, 4.0f);
    EXPECT_FALSE(object("Canvas/ScrollMenu").activeSelf());
    EXPECT_TRUE(Near(position("Models/RocketSpaceStation"), spot("Ground")));
}

} // namespace
} // namespace orbit::test
