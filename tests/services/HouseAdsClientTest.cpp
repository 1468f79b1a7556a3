// The desktop game's house advertising client on its own: what it answers to each request, how a shown
// advert ends, and that game time stands still while an advert is up. Its clock is the test's.

#include "services/HouseAdsClient.h"

#include "ServiceProbes.h"
#include "fakes/FakeUrlOpener.h"
#include "platform/scene/Engine.h"
#include "platform/services/Services.h"
#include "support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

// Runs the real house client inside a test engine, with AdsProbe as its listener writing each
// event into one string. The members are public because the case lambdas reach them through a
// HouseAdsClientTest&, which protected access from the derived test classes would not allow.
class HouseAdsClientTest : public ::testing::Test {
public:
    /// Installs a house client with `settings` (delays 1 s to load, 3 s of countdown) and a probe that
    /// initialises and loads when it starts.
    void start(HouseAdsSettings settings) {
        auto client =
            std::make_unique<HouseAdsClient>(fx->engine(), std::move(settings), [this] { return clock; });
        // The raw pointer is taken before ownership moves to the services, and is good for as long
        // as this client stays installed.
        house = client.get();
        // Must come before the frame below, in which the probe starts and sends its requests to
        // whatever client is installed.
        Services::of(fx->engine()).setAds(std::move(client));
        probe = &fx->scene().createObject("Probe").addComponent<AdsProbe>();
        fx->frames(1);
    }
    static HouseAdsSettings timed() {
        HouseAdsSettings settings;
        settings.initializationDelaySeconds = 0.5;
        settings.loadDelaySeconds = 1;
        settings.countdownSeconds = 3;
        return settings;
    }
    /// Real time passes; the client runs before the frame that delivers its answers.
    void wait(double seconds) {
        // The order matters: update() sees the new time and posts what has become due, then the
        // frame delivers it. wait(0) moves no time and serves to deliver the effects of a skip()
        // or close().
        clock += seconds;
        house->update();
        fx->frames(1);
    }
    // Runs a frame but leaves the clock alone, so the countdown has its full length when this
    // returns.
    void show() {
        probe->Show();
        fx->frames(1);
    }
    std::vector<std::string> opened() {
        return dynamic_cast<FakeUrlOpener&>(Services::of(fx->engine()).urlOpener()).opened();
    }

    // Held by pointer so that a test can replace the whole engine between cases.
    std::unique_ptr<EngineFixture> fx = std::make_unique<EngineFixture>();
    // Not reset between cases; each client measures its delays from the time at which it was
    // asked.
    double clock = 100;
    // This and `probe` point into the current engine. After `fx` is replaced they are stale until
    // start() sets them again.
    HouseAdsClient* house = nullptr;
    AdsProbe* probe = nullptr;
};

TEST_F(HouseAdsClientTest, AnswersEachRequestAndEndsEachAdvertAsAPlayerEndsIt) {
    const std::string unit = "Rewarded_Android";
    // A null `settings` leaves timed() as it is. `events` is compared as a whole, so an extra,
    // missing or reordered event fails the case.
    struct Case {
        const char* name;
        std::function<void(HouseAdsSettings&)> settings;
        std::function<void(HouseAdsClientTest&)> play;
        std::string events;
        std::size_t pagesOpened = 0;
    };
    const std::vector<Case> cases{
        {"loaded after its delay", nullptr,
         [](HouseAdsClientTest& t) {
             // The requests were made at clock 100, so at 100.6 the initialisation (due at 100.5)
             // is answered but the load (due at 101) is not. The next wait reaches 101.1 and
             // brings it.
             t.wait(0.6);
             EXPECT_EQ(t.probe->events, "InitComplete;") << "the load is not due yet";
             t.wait(0.5);
         },
         "InitComplete;Loaded(" + unit + ");"},
        {"failed to initialise and to load, on settings",
         [](HouseAdsSettings& s) {
             s.initializationFailure = {{AdsInitializationError::INTERNAL_ERROR, "house adverts are off"}};
             s.loadFailure = {{AdsLoadError::NO_FILL, "no house advert"}};
         },
         [](HouseAdsClientTest& t) {
             t.wait(1);
             // The failed load left nothing to show, so this adds NOT_READY to the two failures.
             t.show();
         },
         "InitFailed(INTERNAL_ERROR,house adverts are off);LoadFailed(" + unit +
             ",NO_FILL,no house advert);" + "ShowFailed(" + unit + ",NOT_READY,no advert loaded for " + unit +
             ");"},
        {"show with nothing loaded", nullptr, [](HouseAdsClientTest& t) { t.show(); },
         "ShowFailed(" + unit + ",NOT_READY,no advert loaded for " + unit + ");"},
        {"second show while one is up", nullptr,
         [](HouseAdsClientTest& t) {
             t.wait(1);
             t.show();
             // The refusal leaves the first advert up. This is the one case that ends with an
             // advert showing, and so the one in which game time must still be paused at the end.
             t.show();
         },
         "InitComplete;Loaded(" + unit + ");Start(" + unit + ");ShowFailed(" + unit +
             ",ALREADY_SHOWING,an advert is already showing);"},
        {"skipped", nullptr,
         [](HouseAdsClientTest& t) {
             t.wait(1);
             t.show();
             t.wait(1);
             // One second into a countdown of three, a skip still counts and ends the advert as
             // SKIPPED.
             t.house->skip();
             t.wait(0);
         },
         "InitComplete;Loaded(" + unit + ");Start(" + unit + ");Complete(" + unit + ",SKIPPED);"},
        {"watched to the end", nullptr,
         [](HouseAdsClientTest& t) {
             t.wait(1);
             t.show();
             // With 2.5 of 3 seconds gone close() is refused; half a second later the countdown is
             // over. From then on skip() has no effect and close() ends the advert as COMPLETED.
             t.wait(2.5);
             EXPECT_FALSE(t.house->close()) << "the countdown is still running";
             t.wait(0.5);
             t.house->skip();
             EXPECT_TRUE(t.house->showing().has_value()) << "too late to skip";
             EXPECT_TRUE(t.house->close());
             t.wait(0);
         },
         "InitComplete;Loaded(" + unit + ");Start(" + unit + ");Complete(" + unit + ",COMPLETED);"},
        {"clicked", nullptr,
         [](HouseAdsClientTest& t) {
             // Nothing is up yet, so this press must neither report a click nor open a page; the
             // single page expected comes from the press after show().
             t.house->press();
             t.wait(1);
             t.show();
             t.house->press();
             // Three seconds from the show are enough to close it, so the press did not restart or
             // stop the countdown.
             t.wait(3);
             t.house->close();
             t.wait(0);
         },
         "InitComplete;Loaded(" + unit + ");Start(" + unit + ");Click(" + unit + ");Complete(" + unit +
             ",COMPLETED);",
         1},
        {"an advert is used up by its show", nullptr,
         [](HouseAdsClientTest& t) {
             t.wait(1);
             t.show();
             // Even a skipped advert uses up its load, so the second show finds nothing.
             t.house->skip();
             t.wait(0);
             t.show();
         },
         "InitComplete;Loaded(" + unit + ");Start(" + unit + ");Complete(" + unit + ",SKIPPED);ShowFailed(" +
             unit + ",NOT_READY,no advert loaded for " + unit + ");"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine brings fresh services, so adverts and opened pages of the previous case
        // cannot leak into this one.
        fx = std::make_unique<EngineFixture>();
        HouseAdsSettings settings = timed();
        if (c.settings) {
            c.settings(settings);
        }
        start(settings);
        c.play(*this);
        EXPECT_EQ(probe->events, c.events);
        EXPECT_EQ(opened().size(), c.pagesOpened);
        if (c.pagesOpened > 0) {
            EXPECT_EQ(opened().front(), "https://orbitsling.example/");
        }
        // Compared as an equality, so a pause left over after an advert fails just like a missing
        // pause during one.
        EXPECT_EQ(fx->engine().timePaused(), house->showing().has_value())
            << "paused exactly while one is up";
    }
}

TEST_F(HouseAdsClientTest, GameTimeStandsStillWhileAnAdvertIsUp) {
    start(timed());
    wait(1);
    const double before = fx->engine().time().time();
    show();
    ASSERT_TRUE(house->showing().has_value());
    EXPECT_TRUE(house->showing()->testMode) << "the probe asked for test adverts";
    EXPECT_EQ(house->showing()->adUnitId, "Rewarded_Android");
    const double atShow = fx->engine().time().time();
    // Twenty steps of 0.2 s make 4 s, past the 3 s countdown. Time therefore has to stand still
    // until the advert is closed, not just until the countdown ends.
    for (int i = 0; i < 20; ++i) {
        wait(0.2);
    }
    EXPECT_EQ(fx->engine().time().time(), atShow);
    EXPECT_GT(atShow, before - 1e-9);
    EXPECT_TRUE(house->close());
    // The test's clock does not move here: game time advances with the engine's frames, not with
    // the clock the client reads.
    fx->frames(2);
    EXPECT_GT(fx->engine().time().time(), atShow);
}

// No call to close() or skip() appears here; the client has to complete the advert by itself. The
// clock stands still throughout, so all of its delays must be zero.
TEST_F(HouseAdsClientTest, TheInstantClientAnswersAtOnceAndClosesItsOwnAdverts) {
    start(HouseAdsSettings::instant());
    wait(0);
    show();
    wait(0);
    wait(0);
    EXPECT_EQ(probe->events, "InitComplete;Loaded(Rewarded_Android);Start(Rewarded_Android);Complete("
                             "Rewarded_Android,COMPLETED);");
    EXPECT_FALSE(fx->engine().timePaused());
}

} // namespace
} // namespace orbit::test
