// The 25-crystal advert offer on the shipped death screen: its draw, the advert that pays and withdraws it,
// and the cool-down that keeps it away for four restarts.

#include "AdvertScenes.h"
#include "state/PrefKeys.h"

#include <set>

namespace orbit::test {
namespace {

using AdsKind = AdsRequestRecord::Kind;

// The two steps the tests below share, to be used in this order: deathScreenWithDraw brings up the
// death screen, which is when the offer asks for its advert, and watch then answers that request
// and the show that the click starts.
class OfferTest : public AdvertScenes {
protected:
    /// "Main" with the offer's draw forced to `draw`, played to the death screen.
    void deathScreenWithDraw(float draw) {
        load("Main");
        // One frame first, so that the scene has made its own draw and the forced value replaces
        // it; the first test reads the draw at this same point.
        frames(1);
        setField("GameManager", "RewardRandomizer", "Randomizer", draw);
        playUntilDeath();
    }
    /// The offer's advert loads, is clicked, and ends as the client says.
    void watch(nlohmann::json ending) {
        answer({{"listener", "loaded"}});
        click(kOffer);
        // The click must have asked for exactly one show before the start and the ending are
        // answered. A failed ASSERT leaves just this helper, and the calling test runs on.
        ASSERT_EQ(ads().waitingShows(), 1u);
        answer({{"listener", "start"}});
        answer(std::move(ending));
    }
};

TEST_F(OfferTest, TheDrawIsOneTwoOrThreeKeptForTheSceneAndOnlyAThreeShowsTheOffer) {
    std::set<float> draws;
    // The seeds are fixed, so whether all three values turn up does not change from one run to the
    // next.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        install(seed);
        load("Main");
        frames(1);
        const float draw = randomizerField("Randomizer");
        ASSERT_TRUE(draw == 1 || draw == 2 || draw == 3) << "seed " << seed << " drew " << draw;
        draws.insert(draw);
        playUntilDeath();
        frames(30);
        EXPECT_EQ(randomizerField("Randomizer"), draw) << "seed " << seed;
        // A draw of 1 or 2 hides the offer but leaves its object in the scene, unlike the
        // cool-down, which removes the object.
        ASSERT_NE(object(kOffer), nullptr);
        EXPECT_EQ(object(kOffer)->activeInHierarchy(), draw == 3) << "seed " << seed << " drew " << draw;
    }
    EXPECT_EQ(draws.size(), 3u) << "twelve scenes drew every value";
}

TEST_F(OfferTest, AWatchedAdvertPaysOnceWithdrawsTheOfferForFourRestartsAndTheFifthMayOfferItAgain) {
    setPref(keys::kCrystal, 10);
    deathScreenWithDraw(3);
    ASSERT_TRUE(object(kOffer)->activeInHierarchy());
    EXPECT_EQ(requestsOf(AdsKind::Load), 1u) << "the offer loads when the death screen shows";
    watch({{"listener", "complete"}, {"state", "COMPLETED"}});
    EXPECT_EQ(pref(keys::kCrystal), 35);
    EXPECT_EQ(pref(keys::k25GemsReward), 39);
    EXPECT_EQ(pref(keys::kWaitReward25), 4);
    // The mark of 4 is stored by now, and the component that removes the offer for it gets a frame
    // to act.
    frames(1);
    EXPECT_EQ(object(kOffer), nullptr) << "removed in the scene where the advert was watched";
    EXPECT_EQ(logCount("Rewarded Ad Completed"), 1u);

    for (int restartNumber = 1; restartNumber <= 4; ++restartNumber) {
        SCOPED_TRACE("restart " + std::to_string(restartNumber));
        restart();
        EXPECT_EQ(object(kOffer), nullptr) << "the reloaded scene removes its offer at once";
        // With the draw forced to 3, a missing offer can come from the cool-down alone.
        setField("GameManager", "RewardRandomizer", "Randomizer", 3.0f);
        playUntilDeath();
        EXPECT_EQ(object(kOffer), nullptr);
        // Restarts 1, 2 and 3 leave the count at 1, 2 and 3 with the mark still 4. In the fourth,
        // both keys are back at 0 by the death screen, but that scene's offer was already removed
        // at its start, so it stays away until the next restart.
        const bool last = restartNumber == 4;
        EXPECT_EQ(pref(keys::kWatchableFloat), last ? 0 : restartNumber);
        EXPECT_EQ(pref(keys::kWaitReward25), last ? 0 : 4) << "the fourth restart's scene ends the cool-down";
    }
    restart();
    EXPECT_EQ(pref(keys::kWatchableFloat), 0) << "the fifth restart counts nothing";
    setField("GameManager", "RewardRandomizer", "Randomizer", 3.0f);
    playUntilDeath();
    ASSERT_NE(object(kOffer), nullptr);
    EXPECT_TRUE(object(kOffer)->activeInHierarchy());
    EXPECT_EQ(pref(keys::kCrystal), 35) << "one advert paid once";
}

TEST_F(OfferTest, SkippedUnknownAndFailedAdvertsPayNothingStartNoCoolDownAndLoadNothing) {
    const std::vector<nlohmann::json> endings{
        {{"listener", "complete"}, {"state", "SKIPPED"}},
        {{"listener", "complete"}, {"state", "UNKNOWN"}},
        {{"listener", "show_failed"}, {"error", "NOT_READY"}, {"message", "nothing to show"}},
    };
    for (const nlohmann::json& ending : endings) {
        SCOPED_TRACE(ending.dump());
        install();
        deathScreenWithDraw(3);
        watch(ending);
        frames(2);
        EXPECT_EQ(pref(keys::kWaitReward25), 0);
        EXPECT_EQ(pref(keys::k25GemsReward), 0);
        EXPECT_EQ(pref(keys::kCrystal), 0);
        EXPECT_EQ(requestsOf(AdsKind::Load), 1u) << "no next advert";
        ASSERT_NE(object(kOffer), nullptr);
        EXPECT_TRUE(object(kOffer)->activeInHierarchy());
        restart();
        EXPECT_EQ(pref(keys::kWatchableFloat), 0);
    }
    // Of the three endings just the last carries an error, so one such line is expected after the
    // loop.
    EXPECT_EQ(logCount("Error showing Ad Unit Rewarded_Android: NOT_READY - nothing to show"), 1u);
}

TEST_F(OfferTest, OutOfConventionKeysAreLeftToTheRulesThatMatchThemExactly) {
    struct Case {
        const char* name;
        float waitReward;
        float watchable;
        float draw;
        bool offerKept;   ///< the offer object still exists on the death screen
        bool offerShown;  ///< and is shown
        bool canWatchLog; ///< "YOU CAN WATCH A REWARDED AD!" logged
    };
    // In the first case the mark of 4 removes the offer, and a count of 5 has passed the 4 that
    // would end the cool-down, so both keys stay. Marks of 2 and 7 neither remove the offer nor
    // get cleared, which leaves the draw to decide: 3 shows it, 1 hides it.
    const std::vector<Case> cases{
        {"above four restarts only quitting resets", 4, 5, 3, false, false, false},
        {"a cool-down mark other than 0 and 4, draw 3", 2, 0, 3, true, true, false},
        {"a cool-down mark other than 0 and 4, draw 1", 7, 0, 1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install();
        setPref(keys::kWaitReward25, c.waitReward);
        setPref(keys::kWatchableFloat, c.watchable);
        deathScreenWithDraw(c.draw);
        frames(10);
        EXPECT_EQ(pref(keys::kWaitReward25), c.waitReward);
        EXPECT_EQ(pref(keys::kWatchableFloat), c.watchable);
        EXPECT_EQ(object(kOffer) != nullptr, c.offerKept);
        if (c.offerKept) {
            EXPECT_EQ(object(kOffer)->activeInHierarchy(), c.offerShown);
        }
        EXPECT_EQ(logCount("YOU CAN WATCH A REWARDED AD!") > 0, c.canWatchLog);
        EXPECT_EQ(logCount("YOU CAN NOT WATCH A AD") > 0, c.waitReward == 4);
        // The count is stored as a float but logged as a whole number, so 5 must be looked for as
        // "5"; to_string on the float itself would give "5.000000".
        EXPECT_GE(logCount("WATCH ID = " + std::to_string(static_cast<int>(c.watchable))), 200u)
            << "logged every frame";
    }
}

TEST_F(OfferTest, QuittingTheGameEndsACoolDown) {
    setPref(keys::kWaitReward25, 4);
    setPref(keys::kWatchableFloat, 2);
    load("Main");
    frames(3);
    act({{"do", "quit"}});
    EXPECT_EQ(pref(keys::kWaitReward25), 0);
    EXPECT_EQ(pref(keys::kWatchableFloat), 0);
}

} // namespace
} // namespace orbit::test
