// The advert buttons as the player meets them in the shipped scenes: the unit each platform uses, the
// listener each load adds, what a completion pays (and for which unit), the Apollo rocket's advert in the
// rocket shop, and the button left without listeners once its advert component is gone.

#include "AdvertScenes.h"
#include "platform/ui/Text.h"
#include "rewards/RewardedAdsButton.h"
#include "state/PrefKeys.h"
#include "support/EngineFixture.h"

#include <algorithm>

namespace orbit::test {
namespace {

using AdsKind = AdsRequestRecord::Kind;

// Plays shipped scenes through scripted actions and judges the advert buttons by the fake client's
// recorded requests, the log, the preferences and the listener count. The advert's component asks
// for a load by itself when it starts; the tests then feed in the client's answers and the
// player's clicks. Every such step also runs one frame, so tests that need more time add frames of
// their own. The engine holds all this state, and install() replaces it, which leaves pointers
// into the old scene dangling. The last test stands apart, with a small scene of its own.
class AdvertButtonTest : public AdvertScenes {
protected:
    // Sets Randomizer after the scene's first frame and before play begins, so the value is in
    // place when the death screen opens. The tests below count on the offer being there.
    void deathScreenWithOffer() {
        load("Main");
        frames(1);
        setField("GameManager", "RewardRandomizer", "Randomizer", 3.0f);
        playUntilDeath();
    }
    /// One more load of the offer's advert, beside the one it made when it started.
    void loadAgain() {
        act({{"do", "call"}, {"object", kOffer}, {"component", "RewardedAdsButton"}, {"method", "LoadAd"}});
    }
    // Later matches overwrite earlier ones, so the newest request of the kind wins. With none, the
    // result is an empty string, which matches no expected unit.
    std::string lastRequestId(AdsKind kind) {
        std::string id;
        for (const AdsRequestRecord& request : ads().requests()) {
            if (request.kind == kind) {
                id = request.id;
            }
        }
        return id;
    }
};

TEST_F(AdvertButtonTest, IPhoneUsesItsOwnGameAndUnitAndEveryOtherPlatformTheAndroidOnes) {
    struct Case {
        nlohmann::json device;
        const char* gameId;
        const char* unit;
    };
    const std::vector<Case> cases{
        {{{"iphone", true}}, "orbitsling-ios", "Rewarded_iOS"},
        {{{"platform", "Android"}}, "orbitsling-android", "Rewarded_Android"},
        {{{"platform", "Linux"}}, "orbitsling-android", "Rewarded_Android"},
        {{{"platform", "Mac OS X"}}, "orbitsling-android", "Rewarded_Android"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device.dump());
        // A new engine per case keeps the counts apart: three cases share the Android unit, so
        // with one log the second of them would count its loading line twice.
        install();
        // The case is const, so a copy becomes the script action. It runs before "Main" loads, so
        // that the ids are chosen on the right device.
        nlohmann::json device = c.device;
        device["do"] = "device";
        act(device);
        deathScreenWithOffer();
        ASSERT_FALSE(ads().requests().empty());
        EXPECT_EQ(ads().requests().front().kind, AdsKind::Initialize);
        EXPECT_EQ(ads().requests().front().id, c.gameId);
        EXPECT_FALSE(ads().requests().front().testMode) << "the shipped game asks for real adverts";
        EXPECT_EQ(lastRequestId(AdsKind::Load), c.unit);
        EXPECT_EQ(logCount(std::string("Loading Ad: ") + c.unit), 1u);
    }
}

TEST_F(AdvertButtonTest, InitialisationOutcomesAreLogged) {
    load("Main");
    answer({{"listener", "init_failed"}, {"error", "INVALID_ARGUMENT"}, {"message", "bad game id"}});
    EXPECT_EQ(logCount("Ads initialization failed: INVALID_ARGUMENT - bad game id"), 1u);
    install();
    load("Main");
    answer({{"listener", "initialized"}});
    EXPECT_EQ(logCount("Ads initialization complete."), 1u);
}

TEST_F(AdvertButtonTest, EachLoadAddsAListenerSoOneClickAsksForAShowPerLoad) {
    deathScreenWithOffer();
    for (int i = 0; i < 3; ++i) {
        // The first pass answers the load the offer made on starting; only later passes ask for
        // another, giving three loads and three answers.
        if (i > 0) {
            loadAgain();
        }
        answer({{"listener", "loaded"}});
    }
    EXPECT_EQ(logCount("Ad Loaded: Rewarded_Android"), 3u);
    EXPECT_EQ(listeners(kOffer), 3u);
    click(kOffer);
    EXPECT_EQ(requestsOf(AdsKind::Show), 3u);
    EXPECT_TRUE(object(kOffer)->getComponent<Button>()->interactable) << "loading never touches it";
}

TEST_F(AdvertButtonTest, AFailedLoadOrALoadForAnotherUnitAddsNoListener) {
    deathScreenWithOffer();
    answer({{"listener", "failed"}, {"error", "NO_FILL"}, {"message", "no advert"}});
    loadAgain();
    // The answer names a different unit from the one requested. The log line repeats the reported
    // unit, but no listener follows from it.
    answer({{"listener", "loaded"}, {"ad_unit", "Rewarded_iOS"}});
    EXPECT_EQ(logCount("Error loading Ad Unit Rewarded_Android: NO_FILL - no advert"), 1u);
    EXPECT_EQ(logCount("Ad Loaded: Rewarded_iOS"), 1u);
    EXPECT_EQ(listeners(kOffer), 0u);
    click(kOffer);
    EXPECT_EQ(requestsOf(AdsKind::Show), 0u);
    // One load from the start and one from loadAgain(); the failure itself asked for nothing.
    EXPECT_EQ(requestsOf(AdsKind::Load), 2u) << "no retry";
}

TEST_F(AdvertButtonTest, TwoAdvertsCompletedBeforeTheGrantRunsPayTwentyFiveOnce) {
    setPref(keys::kCrystal, 10);
    deathScreenWithOffer();
    answer({{"listener", "loaded"}});
    loadAgain();
    answer({{"listener", "loaded"}});
    // Two answered loads left two listeners, so this one click puts two shows in waiting.
    click(kOffer);
    ASSERT_EQ(ads().waitingShows(), 2u);
    // Both completions must arrive before the same frame. Two answer() calls would run a frame in
    // between, and the grant could then run between them.
    actTogether({{{"do", "ads"}, {"listener", "complete"}, {"state", "COMPLETED"}},
                 {{"do", "ads"}, {"listener", "complete"}, {"state", "COMPLETED"}}});
    frames(2);
    EXPECT_EQ(logCount("Rewarded Ad Completed"), 2u);
    // 10 + 25 = 35; a grant for each completion would have given 60.
    EXPECT_EQ(pref(keys::kCrystal), 35);
    EXPECT_EQ(pref(keys::k25GemsReward), 39);
    // The starting load, loadAgain() and one for each of the two completions.
    EXPECT_EQ(requestsOf(AdsKind::Load), 4u) << "each completion loads the next advert";
}

TEST_F(AdvertButtonTest, ACompletionReportedForAnotherUnitChangesNothing) {
    deathScreenWithOffer();
    answer({{"listener", "loaded"}});
    click(kOffer);
    answer({{"listener", "complete"}, {"state", "COMPLETED"}, {"ad_unit", "Rewarded_iOS"}});
    // Gives a wrongly started grant time to show up before the checks.
    frames(2);
    EXPECT_EQ(pref(keys::k25GemsReward), 0);
    EXPECT_EQ(pref(keys::kWaitReward25), 0);
    EXPECT_EQ(logCount("Rewarded Ad Completed"), 0u);
    EXPECT_EQ(requestsOf(AdsKind::Load), 1u);
    ASSERT_NE(object(kOffer), nullptr);
}

TEST_F(AdvertButtonTest, TheApolloAdvertStandsBesideTheApolloRocketAndMakesItOwned) {
    constexpr const char* kApolloAdvert = "Canvas/ApolloAdvert";
    load("RocketShop");
    frames(2);
    EXPECT_FALSE(object(kApolloAdvert)->activeSelf()) << "the carousel starts on the selected rocket";
    EXPECT_EQ(requestsOf(AdsKind::Load), 0u);
    // Puts the Apollo rocket on show. The advert's object turns active, its component starts, and
    // the count of loads goes from 0 to 1.
    setField("ShopManager", "RocketList", "PlusNummer", 5.0f);
    frames(1);
    ASSERT_TRUE(object(kApolloAdvert)->activeInHierarchy());
    EXPECT_EQ(requestsOf(AdsKind::Load), 1u);
    const auto caption = [this] { return object("Canvas/ApolloAdvert/Label")->getComponent<Text>()->text; };
    const auto pressable = [this] { return object(kApolloAdvert)->getComponent<Button>()->interactable; };
    EXPECT_EQ(caption(), "AD NOT READY YET: TRY AGAIN SOON") << "no advert loaded yet";
    EXPECT_FALSE(pressable());
    answer({{"listener", "loaded"}});
    frames(1);
    EXPECT_EQ(caption(), "WATCH AD: FREE APOLLO");
    EXPECT_TRUE(pressable());
    click(kApolloAdvert);
    answer({{"listener", "click"}});
    answer({{"listener", "complete"}, {"state", "COMPLETED"}});
    EXPECT_EQ(pref(keys::kApolloBuy), 2);
    EXPECT_EQ(pref(keys::kWaitReward25), 0) << "no cool-down for the rocket's advert";
    EXPECT_EQ(pref(keys::k25GemsReward), 0);
    EXPECT_EQ(requestsOf(AdsKind::Load), 2u);
    const auto& lines = engine().log().lines();
    // Finds the first log line with exactly this text, or the end if there is none.
    const auto at = [&](std::string_view text) {
        return std::find_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; });
    };
    // Needed before the order check: a missing unlock line would give the end, and the completion
    // line would still compare as earlier.
    ASSERT_NE(at("Apollo rocket skin unlocked"), lines.end());
    EXPECT_LT(at("Rewarded Ad Completed"), at("Apollo rocket skin unlocked"));

    setField("ShopManager", "RocketList", "PlusNummer", 6.0f);
    frames(1);
    EXPECT_FALSE(object(kApolloAdvert)->activeSelf()) << "another rocket on show";
    // The same value showed the advert earlier in this test; the difference now is that the rocket
    // is owned.
    setField("ShopManager", "RocketList", "PlusNummer", 5.0f);
    frames(1);
    EXPECT_FALSE(object(kApolloAdvert)->activeSelf()) << "no offer of a rocket the player owns";
}

TEST_F(AdvertButtonTest, TheDeathScreensOfferSaysWhenNoAdvertIsReadyAndCannotBePressedThen) {
    deathScreenWithOffer();
    // These references stay usable because the scene is not reloaded within this test.
    Text& caption = *object("Canvas/DeathScreen/AdOffer/Label")->getComponent<Text>();
    Button& offer = *object(kOffer)->getComponent<Button>();
    EXPECT_EQ(caption.text, "AD NOT READY YET");
    EXPECT_FALSE(offer.interactable);
    answer({{"listener", "loaded"}});
    frames(1);
    EXPECT_EQ(caption.text, "WATCH AD +25");
    EXPECT_TRUE(offer.interactable);
    click(kOffer);
    // The click only requests the show; the caption is checked once the client reports that the
    // advert has started.
    answer({{"listener", "start"}});
    frames(1);
    EXPECT_EQ(caption.text, "AD NOT READY YET") << "the advert is used up once it shows";
}

TEST(AdvertButtonLifetime, DestroyingTheAdvertComponentLeavesItsButtonWithoutListeners) {
    EngineFixture fixture;
    // The advert component sits on a different object from its button, so one can be destroyed
    // while the other stays to be inspected.
    fixture.load("Offer", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Watch", "components": [{"type": "UiRect"}, {"type": "Button"}]}]},
      {"name": "Ad", "components": [{"type": "RewardedAdsButton", "_showAdButton": "Canvas/Watch"}]}]})");
    fixture.frames(1);
    auto& ads = dynamic_cast<FakeAdsClient&>(Services::of(fixture.engine()).ads());
    Button& button = *fixture.scene().findObject("Canvas/Watch")->getComponent<Button>();
    // A second load beside the one made in the first frame, so the two answers below add two
    // listeners.
    fixture.scene().findObject("Ad")->getComponent<RewardedAdsButton>()->LoadAd();
    ads.answerLoad({});
    ads.answerLoad({});
    fixture.frames(1);
    ASSERT_EQ(button.listenerCount(), 2u);
    fixture.scene().destroy(*fixture.scene().findObject("Ad"));
    fixture.frames(1);
    EXPECT_EQ(button.listenerCount(), 0u);
    // Clicks the surviving button directly: with no listener left, nothing reaches the destroyed
    // component and no show is requested.
    button.click();
    fixture.frames(1);
    EXPECT_EQ(ads.waitingShows(), 0u);
}

} // namespace
} // namespace orbit::test
