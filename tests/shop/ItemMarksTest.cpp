// What the shops tell the player about each item: the quick-pick lists say which item is in use, which
// are owned or gifts and what the others cost; the gifts every player owns from the first start are
// announced beside the carousel the first time they are seen, and never again.

#include "platform/ui/Text.h"
#include "shop/BiomeList.h"
#include "shop/GameScenes.h"
#include "shop/RocketList.h"
#include "state/PrefKeys.h"

namespace orbit::test {
namespace {

class ItemMarksTest : public GameScenes {
protected:
    /// A first start: "Main" grants the gifts, then the player opens a shop.
    void firstStartThenOpen(const char* shop) {
        load("Main");
        frames(2);
        load(shop);
        frames(2);
    }
    std::string status(const std::string& entry) {
        return component<Text>("Canvas/ScrollMenu/List/Content/" + entry + "Entry/Status").text;
    }
    void showRocket(float index) {
        only<RocketList>().PlusNummer = index;
        frames(2);
    }
    bool badge() { return object("Canvas/GiftBadge").activeSelf(); }
};

TEST_F(ItemMarksTest, TheRocketListSaysInUseOwnedGiftOrThePrice) {
    prefs().setFloat(keys::kStingerBuy, 2);
    firstStartThenOpen("RocketShop");
    object("Canvas/ScrollMenu").setActive(true);
    frames(1);
    EXPECT_EQ(status("Default"), "IN USE");
    EXPECT_EQ(status("Stinger"), "OWNED");
    EXPECT_EQ(status("Soyuz"), "45");
    EXPECT_EQ(status("Apollo"), "250");
    EXPECT_EQ(status("ShuttleBooster"), "GIFT");
    EXPECT_EQ(status("MoonLander"), "GIFT");

    prefs().setFloat(keys::kDefaultSelect, 1);
    prefs().setFloat(keys::kStingerSelect, 2);
    frames(1);
    EXPECT_EQ(status("Stinger"), "IN USE");
    EXPECT_EQ(status("Default"), "OWNED");
}

TEST_F(ItemMarksTest, AGiftIsAnnouncedTheFirstTimeItIsSeenAndNeverAgain) {
    firstStartThenOpen("RocketShop");
    EXPECT_FALSE(badge()) << "the rocket in use is no gift";
    showRocket(6); // ShuttleBooster
    EXPECT_TRUE(badge());
    showRocket(7); // MoonLander, another gift
    EXPECT_TRUE(badge());
    showRocket(5);
    EXPECT_FALSE(badge());
    object("Canvas/ScrollMenu").setActive(true);
    frames(1);
    EXPECT_EQ(status("ShuttleBooster"), "OWNED") << "seen now";
    EXPECT_EQ(status("MoonLander"), "OWNED");

    load("Main");
    frames(2);
    load("RocketShop");
    frames(2);
    showRocket(6);
    EXPECT_FALSE(badge()) << "seen in an earlier visit";

    // Leaving the shop while a gift is on show counts as having seen it.
    load("PlanetShop");
    frames(2);
    component<BiomeList>("ShopManager").PlusNummerB = 2; // the Moon
    frames(2);
    EXPECT_TRUE(badge());
    load("Main");
    frames(2);
    EXPECT_EQ(pref("MoonGiftSeen"), 1.0f);
}

} // namespace
} // namespace orbit::test
