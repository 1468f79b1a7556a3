// What owns an item besides buying it (RewardGrantManager in "Main"), and buy and select buttons given a
// key or price they cannot use.

#include "rewards/RewardGrantManager.h"
#include "shop/BuyBtn.h"
#include "shop/GameScenes.h"
#include "shop/ItemKeys.h"
#include "shop/SelectBtn.h"
#include "state/PrefKeys.h"

namespace orbit::test {
namespace {

// Checks how items come to be owned without a purchase, and how the shop buttons treat keys and
// prices that are no use to them. Ownership, selection and the crystal balance live in float
// preferences, which outlast a change of scene: marks made in "Main" are what the shop reads next.
// An ownership mark of 2 means owned. Loops that load scenes call freshInstall() first, so that no
// case inherits the marks of the one before it.
class OwnershipTest : public GameScenes {};

TEST_F(OwnershipTest, ThreeItemsAreOwnedOnceMainHasRunAFrameAndTheShopsOfferTheirSelectButtons) {
    load("Main");
    frames(1);
    for (const auto key : {keys::kShuttleBoosterBuy, keys::kMoonLanderBuy, keys::kMoonBuy}) {
        EXPECT_EQ(pref(key), 2.0f) << key;
    }
    // The first frame gives away three items and nothing more: another rocket stays unowned and no
    // crystals are added.
    EXPECT_EQ(pref(keys::kStingerBuy), 0.0f);
    EXPECT_EQ(pref(keys::kCrystal), 0.0f);

    load("RocketShop");
    frames(1);
    for (const char* rocket : {"ShuttleBooster", "MoonLander"}) {
        EXPECT_FALSE(object(std::string("Buttons/BuyButton") + rocket).activeSelf()) << rocket;
        EXPECT_TRUE(object(std::string("Buttons/SelectButton") + rocket).activeSelf()) << rocket;
    }
    EXPECT_TRUE(object("Buttons/BuyButtonStinger").activeSelf());
    EXPECT_FALSE(object("Buttons/SelectButtonStinger").activeSelf());
}

TEST_F(OwnershipTest, APendingAdvertGrantIsPaidOnceAndOtherMarksAreLeftAlone) {
    struct Case {
        float mark;
        float balance;
        float paidBalance;
        float markAfter;
    };
    // A mark of 8 adds 25 to the balance and becomes 39, so 10 turns into 35. Any other mark here
    // leaves both numbers as they were.
    const Case cases[] = {
        {8, 10, 35, 39},                   // pending: paid and marked paid
        {8, 0, 25, 39},  {39, 10, 10, 39}, // already paid
        {4, 10, 10, 4},                    // not a grant mark
        {0, 10, 10, 0},                    // no advert watched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mark " + std::to_string(c.mark));
        freshInstall();
        // Mark and balance are stored before the load, since the payment is expected within the
        // first frame of "Main".
        prefs().setFloat(keys::k25GemsReward, c.mark);
        prefs().setFloat(keys::kCrystal, c.balance);
        load("Main");
        frames(1);
        EXPECT_EQ(pref(keys::kCrystal), c.paidBalance);
        EXPECT_EQ(pref(keys::k25GemsReward), c.markAfter);
        frames(3);
        EXPECT_EQ(pref(keys::kCrystal), c.paidBalance); // nothing is paid twice
    }
}

TEST_F(OwnershipTest, AGrantLeftWhileNoGrantManagerRanIsPaidInTheNextMain) {
    load("RocketShop");
    prefs().setFloat(keys::k25GemsReward, 8);
    prefs().setFloat(keys::k25GemsReward, 8); // a second advert before any payment: still one grant
    prefs().setFloat(keys::kCrystal, 5);
    frames(5);
    // The shop scene leaves the grant unpaid for five frames; it waits as a stored mark until
    // "Main" runs.
    EXPECT_EQ(pref(keys::kCrystal), 5.0f);
    load("Main");
    frames(2);
    // 5 + 25 = 30. The second write of 8 replaced the first and did not add to it, so the result
    // is not 55.
    EXPECT_EQ(pref(keys::kCrystal), 30.0f);
}

TEST_F(OwnershipTest, OnlyTheItemsOwnKeysAreAcceptedByTheButtons) {
    struct Case {
        const char* key;
        bool ownership;
        bool selection;
    };
    // The default rocket and planet have selection keys but no ownership keys. Matching is exact,
    // so a key in the wrong case is refused, as are the empty key and the balance's own key.
    const Case cases[] = {
        {"StingerBuy", true, false},       {"NeptuneBuy", true, false},    {"DefaultBuy", false, false},
        {"DefaultMarsBuy", false, false},  {"DefaultSelect", false, true}, {"DefaultMarsSelect", false, true},
        {"MoonLanderSelect", false, true}, {"stingerbuy", false, false},   {"", false, false},
        {"Crystal", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsOwnershipKey(c.key), c.ownership) << c.key;
        EXPECT_EQ(IsSelectionKey(c.key), c.selection) << c.key;
    }
}

TEST_F(OwnershipTest, ABuyButtonWithAKeyOrPriceItCannotUseSaysSoAndSpendsNothing) {
    struct Case {
        const char* key;
        float price;
    };
    // The first three cases pair a bad key with a usable price, the last two a good key with a bad
    // price. NaN needs a case of its own because every ordered comparison with it is false, so a
    // plain "less than zero" test would let it through.
    const Case cases[] = {{"StingerBuyy", 20},
                          {"", 20},
                          {"Crystal", 20},
                          {"SoyuzBuy", -5},
                          {"SoyuzBuy", std::numeric_limits<float>::quiet_NaN()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.key + "' at " + std::to_string(c.price));
        freshInstall();
        prefs().setFloat(keys::kCrystal, 100);
        load("RocketShop");
        BuyBtn& buy = component<BuyBtn>("Buttons/BuyButtonSoyuz");
        // The bad values go in before the test runs its first frame, and the complaint is looked
        // for after that frame, before any press.
        buy.BuyID = c.key;
        buy.CrystalCost = c.price;
        frames(1);
        EXPECT_TRUE(engine().log().contains("BuyBtn on 'Buttons/BuyButtonSoyuz'"));
        buy.OnPointerDown();
        EXPECT_EQ(pref(keys::kCrystal), 100.0f);
        // The balance key was written by the test itself a few lines above, so for that case the
        // question would prove nothing.
        if (std::string_view(c.key) != keys::kCrystal) {
            EXPECT_FALSE(written(c.key));
        }
        EXPECT_EQ(pref(keys::kSoyuzBuy), 0.0f);
    }
}

TEST_F(OwnershipTest, ASelectButtonWithAKeyThatIsNoItemsSelectsNothing) {
    load("RocketShop");
    SelectBtn& select = component<SelectBtn>("Buttons/SelectButtonDefault");
    select.SelectID = "DefaultSelekt";
    select.OnPointerDown();
    // A misspelt key must not be stored either, or a stray preference that no item reads would
    // stay behind.
    EXPECT_FALSE(written("DefaultSelekt"));
    EXPECT_TRUE(engine().log().contains("SelectID 'DefaultSelekt' is not the selection key of an item"));
}

} // namespace
} // namespace orbit::test
