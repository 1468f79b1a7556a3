// How the shops show what the player can do: a buy button lit only while the balance covers its price,
// and a celebration the moment an item becomes the player's, on the generated scenes.

#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "shop/BuyButtonLook.h"
#include "shop/GameScenes.h"
#include "shop/PurchaseCelebration.h"
#include "shop/RocketList.h"
#include "state/PrefKeys.h"

namespace orbit::test {
namespace {

class ShopLooksTest : public GameScenes {
protected:
    /// The rocket shop with Stinger (price 20) on show.
    void showStinger(float balance) {
        freshInstall();
        prefs().setFloat(keys::kCrystal, balance);
        load("RocketShop");
        play(0.2f);
        only<RocketList>().PlusNummer = 1;
        play(2.5f);
    }
    PurchaseCelebration& celebration() { return only<PurchaseCelebration>(); }
};

TEST_F(ShopLooksTest, ABuyButtonIsLitExactlyWhenTheBalanceCoversItsPrice) {
    struct Case {
        float balance;
        bool lit;
    };
    for (const Case& c : {Case{0, false}, Case{19, false}, Case{20, true}, Case{21, true}}) {
        SCOPED_TRACE("balance " + std::to_string(c.balance));
        showStinger(c.balance);
        const std::string button = "Buttons/BuyButtonStinger";
        EXPECT_EQ(object(button + "/Face").activeSelf(), c.lit);
        EXPECT_EQ(object(button + "/DimFace").activeSelf(), !c.lit);
        const BuyButtonLook& look = component<BuyButtonLook>(button);
        const Color caption = component<TextMesh>(button + "/Caption").color;
        EXPECT_EQ(caption == look.captionColor, c.lit);
        // The look matches what a press does.
        tap(button);
        frames(1);
        EXPECT_EQ(pref(keys::kStingerBuy) == 2.0f, c.lit);
    }
}

TEST_F(ShopLooksTest, TheLookFollowsABalanceThatChangesWhileTheItemIsShown) {
    showStinger(5);
    EXPECT_FALSE(component<BuyButtonLook>("Buttons/BuyButtonSoyuz").affordable());
    prefs().setFloat(keys::kCrystal, 45);
    frames(1);
    EXPECT_TRUE(component<BuyButtonLook>("Buttons/BuyButtonSoyuz").affordable()) << "Soyuz costs 45";
    EXPECT_TRUE(object("Buttons/BuyButtonStinger/Face").activeSelf());
}

TEST_F(ShopLooksTest, APurchaseSetsOffSparksAndTheFanfareOnce) {
    showStinger(30);
    EXPECT_EQ(celebration().celebrations(), 0) << "items owned from before are not celebrated";
    tap("Buttons/BuyButtonStinger");
    frames(1);
    ASSERT_EQ(pref(keys::kStingerBuy), 2.0f);
    frames(1);
    EXPECT_EQ(celebration().celebrations(), 1);
    EXPECT_TRUE(component<ParticleSystem>("Celebration/Burst").isPlaying());
    EXPECT_TRUE(component<AudioSource>("Celebration/Fanfare").isPlaying());
    play(1.0f);
    EXPECT_EQ(celebration().celebrations(), 1) << "once per purchase";

    // Too few crystals: nothing bought, nothing celebrated.
    only<RocketList>().PlusNummer = 2;
    play(2.5f);
    tap("Buttons/BuyButtonSoyuz");
    frames(2);
    EXPECT_EQ(celebration().celebrations(), 1);
}

TEST_F(ShopLooksTest, ThePlanetShopCelebratesToo) {
    prefs().setFloat(keys::kCrystal, 100);
    load("PlanetShop");
    play(0.5f);
    prefs().setFloat(keys::kSaturnBuy, 2.0f); // as its buy button writes it
    frames(1);
    EXPECT_EQ(only<PurchaseCelebration>().celebrations(), 1);
}

} // namespace
} // namespace orbit::test
