// The planet shop: the rocket carousel's twin for four planets, on its generated scene.

#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"
#include "shop/BiomeList.h"
#include "shop/GameScenes.h"
#include "state/PrefKeys.h"

namespace orbit::test {
namespace {

// Plays the generated planet shop and compares the objects' positions with the named spots they
// glide to. PlusNummerB is the index of the planet on show: 0 Mars, 1 Saturn, 2 the Moon, 3
// Neptune. SetUp has already loaded the scene when a test body starts, so tests about the opening
// check store their preferences and load it again. A select mark of 2 means selected and 1 means
// not.
class PlanetShopTest : public GameScenes {
protected:
    void SetUp() override { load("PlanetShop"); }

    BiomeList& carousel() { return only<BiomeList>(); }
    Vector3 spot(const char* name) { return position(std::string("Spots/") + name); }
    void settle() { play(2.5f); }
    void show(int index) {
        // The opening check comes between 0.05 and 0.15 s after the load and may set the index
        // itself, so it has to be over before the test sets its own.
        play(0.2f);
        carousel().PlusNummerB = static_cast<float>(index);
        settle();
    }
};

TEST_F(PlanetShopTest, AFreshInstallCountsMarsAsSelectedAndMarksTheOthersOnly) {
    frames(1);
    for (const auto key : {keys::kSaturnSelect, keys::kMoonSelect, keys::kNeptuneSelect}) {
        EXPECT_EQ(pref(key), 1.0f) << key;
    }
    settle();
    EXPECT_FALSE(written(keys::kDefaultMarsSelect));
    EXPECT_EQ(carousel().PlusNummerB, 0.0f);
    // The planet on show is the selected one, so the launch button is raised and the select button
    // lowered.
    EXPECT_TRUE(Near(position("Buttons/LaunchButton"), spot("ButtonAir")));
    EXPECT_TRUE(Near(position("Buttons/SelectButtonDefault"), spot("ButtonGround")));
    EXPECT_TRUE(Near(position("Models/PlanetDefault"), spot("Ground")));
}

TEST_F(PlanetShopTest, ArrowsStopAtBothEnds) {
    struct Case {
        const char* arrow;
        int from;
        int to;
    };
    for (const Case& c : {Case{"LeftArrow", 0, 0}, Case{"RightArrow", 3, 3}, Case{"LeftArrow", 3, 2},
                          Case{"RightArrow", 0, 1}}) {
        SCOPED_TRACE(std::string(c.arrow) + " from " + std::to_string(c.from));
        // A fresh load stops whatever animation and sound the previous case started on the same
        // arrow.
        load("PlanetShop");
        show(c.from);
        tap(c.arrow);
        frames(1);
        EXPECT_EQ(carousel().PlusNummerB, static_cast<float>(c.to));
        // At an end the press has no effect at all: from 3 the right arrow stays at 3, with
        // neither animation nor sound. From 0 it goes to 1 and both play.
        EXPECT_EQ(component<Animator>(c.arrow).isPlaying(), c.from != c.to);
        EXPECT_EQ(component<AudioSource>(c.arrow).isPlaying(), c.from != c.to);
    }
}

TEST_F(PlanetShopTest, TheOpeningCheckTurnsToTheLastSelectedPlanet) {
    prefs().setFloat(keys::kDefaultMarsSelect, 1);
    // Two planets are marked 2 on purpose. The later one in the check's order wins, so the
    // carousel ends at 3 and not at 1.
    prefs().setFloat(keys::kSaturnSelect, 2);
    prefs().setFloat(keys::kNeptuneSelect, 2);
    load("PlanetShop");
    play(0.05f);
    EXPECT_EQ(carousel().PlusNummerB, 0.0f);
    play(0.1f);
    EXPECT_EQ(carousel().PlusNummerB, 3.0f);
    frames(1);
    EXPECT_EQ(pref(keys::kSaturnSelect), 1.0f); // Neptune on show and selected: the others are marked
}

TEST_F(PlanetShopTest, TheMoonIsOwnedFromTheFirstStartAndOffersItsLaunchOnceSelected) {
    load("Main");
    frames(1); // RewardGrantManager's first frame
    load("PlanetShop");
    show(2);
    EXPECT_FALSE(object("Buttons/BuyButtonMoon").activeSelf());
    EXPECT_TRUE(object("Buttons/SelectButtonMoon").activeSelf());
    // Owned but not yet selected: the select button takes the raised spot and the launch button
    // waits below. Selecting the planet raises the launch button.
    EXPECT_TRUE(Near(position("Buttons/SelectButtonMoon"), spot("ButtonAir")));
    EXPECT_TRUE(Near(position("Buttons/LaunchButton"), spot("ButtonGround")));

    tap("Buttons/SelectButtonMoon");
    settle();
    EXPECT_EQ(pref(keys::kMoonSelect), 2.0f);
    // Mars had counted as selected without a written mark; choosing another planet makes the
    // carousel write its 1.
    EXPECT_EQ(pref(keys::kDefaultMarsSelect), 1.0f);
    EXPECT_TRUE(Near(position("Buttons/LaunchButton"), spot("ButtonAir")));
}

TEST_F(PlanetShopTest, BuyingAPlanetTakesItsPrice) {
    // The balance equals the price exactly, so this also checks that an equal balance is enough
    // and that 0 is left.
    prefs().setFloat(keys::kCrystal, 30); // Saturn's price
    show(1);
    tap("Buttons/BuyButtonSaturn");
    frames(1);
    EXPECT_EQ(pref(keys::kSaturnBuy), 2.0f);
    EXPECT_EQ(pref(keys::kCrystal), 0.0f);
    EXPECT_TRUE(object("Buttons/SelectButtonSaturn").activeSelf());
    EXPECT_FALSE(object("Buttons/BuyButtonSaturn").activeSelf());
}

TEST_F(PlanetShopTest, AQuickPickOpensFromTheViewAndJumpsToThePlanet) {
    // Waiting here puts the opening check in the past, so it cannot move the index after the pick.
    settle();
    tap("MenuButton");
    frames(1);
    EXPECT_TRUE(object("Canvas/ScrollMenu").activeSelf());
    EXPECT_FALSE(object("Canvas/Xbutton").activeSelf());
    ASSERT_TRUE(click("Canvas/ScrollMenu/List/Content/NeptuneEntry"));
    settle();
    EXPECT_EQ(carousel().PlusNummerB, 3.0f);
    EXPECT_FALSE(object("Canvas/ScrollMenu").activeSelf());
    EXPECT_TRUE(object("Canvas/Xbutton").activeSelf());
    EXPECT_TRUE(Near(position("Models/PlanetNeptune"), spot("Ground")));
    // The jump from 0 to 3 sets the index without going through the arrow, so its sound stays
    // silent.
    EXPECT_FALSE(component<AudioSource>("RightArrow").isPlaying());
}

} // namespace
} // namespace orbit::test
