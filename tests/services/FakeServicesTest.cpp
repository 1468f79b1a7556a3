// Scripting the fake services: answers after or before the request, records of what the game asked.

#include "ServiceProbes.h"
#include "fakes/FakeAdsClient.h"
#include "fakes/FakeDeviceInfo.h"
#include "fakes/FakeGameBackend.h"
#include "fakes/FakeHaptics.h"
#include "fakes/FakeHttpClient.h"
#include "fakes/FakeUrlOpener.h"
#include "platform/Assert.h"
#include "platform/services/Services.h"
#include "support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace orbit::test {
namespace {

// Each test gets its own engine through `fixture`, so scripted answers and records do not carry
// over to another test. The accessors cast references with dynamic_cast, which throws
// std::bad_cast when the installed service is not the fake a test wants to script.
class FakeServicesTest : public ::testing::Test {
protected:
    Services& services() { return Services::of(fixture.engine()); }
    FakeHttpClient& http() { return dynamic_cast<FakeHttpClient&>(services().http()); }
    FakeGameBackend& backend() { return dynamic_cast<FakeGameBackend&>(services().backend()); }
    FakeAdsClient& ads() { return dynamic_cast<FakeAdsClient&>(services().ads()); }
    // Names the object after the request and fills in the probe before any frame runs. The probe
    // asks in its Start, so a frame between adding it and setting `request` would make it ask with
    // empty fields.
    ServiceProbe& addProbe(const std::string& request, const std::string& argument = {}) {
        auto& probe = fixture.scene().createObject(request).addComponent<ServiceProbe>();
        probe.request = request;
        probe.argument = argument;
        return probe;
    }
    AdsProbe& addAdsProbe() { return fixture.scene().createObject("Ads").addComponent<AdsProbe>(); }

    EngineFixture fixture;
};

TEST_F(FakeServicesTest, EveryServiceStartsAsItsFake) {
    // The pointer form of dynamic_cast gives null instead of throwing, so one wrong service is
    // reported as a failed expectation and the remaining ones are still checked.
    EXPECT_NE(dynamic_cast<FakeHttpClient*>(&services().http()), nullptr);
    EXPECT_NE(dynamic_cast<FakeGameBackend*>(&services().backend()), nullptr);
    EXPECT_NE(dynamic_cast<FakeAdsClient*>(&services().ads()), nullptr);
    EXPECT_NE(dynamic_cast<FakeHaptics*>(&services().haptics()), nullptr);
    EXPECT_NE(dynamic_cast<FakeUrlOpener*>(&services().urlOpener()), nullptr);
    EXPECT_NE(dynamic_cast<FakeDeviceInfo*>(&services().device()), nullptr);
    EXPECT_FALSE(services().device().isIPhone());
    EXPECT_EQ(services().device().platformName(), "Android");
}

TEST_F(FakeServicesTest, ReplacingAServiceWithNothingIsRefusedAndKeepsTheOldOne) {
    std::string failure;
    // The handler is swapped for the one call that is meant to assert, so its message lands in
    // `failure` and the test can go on.
    AssertHandler previous =
        setAssertHandler([&](std::string_view, std::string_view message, const orbit::SourceLocation&) {
            failure = std::string(message);
        });
    HttpClient* before = &services().http();
    services().setHttp(nullptr);
    // Restored before the expectations, because the handler refers to the local `failure` and must
    // not outlive it.
    setAssertHandler(std::move(previous));
    EXPECT_EQ(failure, "setHttp needs an HTTP client");
    EXPECT_EQ(&services().http(), before);
}

TEST_F(FakeServicesTest, NothingIsAnsweredUntilTheTestSaysSo) {
    ServiceProbe& probe = addProbe("http", "https://time.example/Time.php");
    // Thirty frames show that passing time alone produces no answer; the request stays recorded
    // and waiting until answerBody() is called.
    fixture.frames(30);
    EXPECT_EQ(probe.answers, 0);
    ASSERT_EQ(http().requests().size(), 1u);
    EXPECT_EQ(http().requests()[0].url, "https://time.example/Time.php");
    // The test passes no timeout, so the 3 seconds are the probe's own.
    EXPECT_EQ(http().requests()[0].timeoutSeconds, 3.0);
    EXPECT_EQ(http().waiting(), 1u);

    // The answer is given between frames and reaches the probe in the next one, which is why a
    // frame runs before the result is read.
    http().answerBody("2024-05-01/12:30:00");
    fixture.frames(1);
    EXPECT_EQ(probe.answers, 1);
    EXPECT_TRUE(probe.success);
    EXPECT_EQ(probe.result, "2024-05-01/12:30:00");
    EXPECT_EQ(http().waiting(), 0u);
}

// A status error and a transfer failure both end as unsuccessful, but differ in what they carry:
// 404 arrives as "HTTP status 404" with the body "missing" intact, while a transfer failure has
// its own error text and an empty body.
TEST_F(FakeServicesTest, HttpAnswersKeepTheirKind) {
    struct Case {
        const char* name;
        std::function<void(FakeHttpClient&)> answer;
        bool success;
        std::string error;
        std::string body;
    };
    const Case cases[] = {
        {"body", [](FakeHttpClient& h) { h.answerBody("ok"); }, true, "", "ok"},
        {"error status keeps its body", [](FakeHttpClient& h) { h.answerBody("missing", 404); }, false,
         "HTTP status 404", "missing"},
        {"transfer failure", [](FakeHttpClient& h) { h.answerError("Could not resolve host"); }, false,
         "Could not resolve host", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one engine. The probes of earlier cases have been answered by now, so
        // the new request is the one that waits when the case answers.
        ServiceProbe& probe = addProbe("http", "https://time.example/Time.php");
        // The first frame runs Start, which sends the request; the frame after the answer delivers
        // it.
        fixture.frames(1);
        c.answer(http());
        fixture.frames(1);
        EXPECT_EQ(probe.answers, 1);
        EXPECT_EQ(probe.success, c.success);
        EXPECT_EQ(probe.errorText, c.error);
        EXPECT_EQ(probe.result, c.body);
    }
}

TEST_F(FakeServicesTest, AnswersGoToTheOldestLiveRequestAndAreKeptWhenNoneWaits) {
    ServiceProbe& gone = addProbe("name", "First");
    ServiceProbe& second = addProbe("name", "Second");
    fixture.frames(1);
    // The probe goes after it has asked, so its request is on record but has nobody left to hear
    // an answer. The next answer therefore passes over it to "Second".
    fixture.scene().destroyNow(gone);

    backend().answerName({true, "", "for the second"});
    backend().answerName({true, "", "for the next request"}); // nothing waits now: kept
    fixture.frames(1);
    EXPECT_EQ(second.answers, 1);
    EXPECT_EQ(second.result, "for the second");

    ServiceProbe& third = addProbe("name", "Third");
    fixture.frames(1); // asks in Start and gets the kept answer posted at once
    // The kept answer is posted during the frame in which the probe asks and delivered in the
    // following one, hence still zero here.
    EXPECT_EQ(third.answers, 0);
    fixture.frames(1);
    EXPECT_EQ(third.result, "for the next request");
    // The record lists what was asked, so "First" stays in it although its probe was destroyed
    // unanswered.
    EXPECT_EQ(backend().namesSet(), (std::vector<std::string>{"First", "Second", "Third"}));
}

// Four probes ask in the same frame and are answered in the order list, submit, session, name.
// Each answer must find the request of its own kind, whatever the order of asking.
TEST_F(FakeServicesTest, EachBackendRequestKindHasItsOwnAnswersAndRecord) {
    ServiceProbe& session = addProbe("session");
    ServiceProbe& name = addProbe("name", "Ann");
    ServiceProbe& submit = addProbe("submit", "4711");
    ServiceProbe& list = addProbe("list");
    fixture.frames(1);

    // Answered out of order, and one kind twice: the second list answer waits for a later list request.
    LeaderboardEntry unnamed{2, 95, "4711", 4711, std::string()};
    LeaderboardEntry absent{3, 90, "12", 12, std::nullopt};
    backend().answerList({true, "", {{1, 120, "7", 7, "Ann"}, unnamed, absent}});
    backend().answerList({false, "not today", {}});
    backend().answerSubmit({false, "leaderboard closed"});
    backend().answerSession({true, "", 99, "guest-99", "pub-99"});
    backend().answerName({true, "", "Ann"});
    fixture.frames(1);

    EXPECT_EQ(session.playerId, 99);
    EXPECT_TRUE(name.success);
    EXPECT_EQ(name.result, "Ann");
    EXPECT_FALSE(submit.success);
    EXPECT_EQ(submit.errorText, "leaderboard closed");
    // The probe writes the name second, so {1, 120, "7", 7, "Ann"} turns into "1:Ann:120:7;".
    EXPECT_EQ(list.result, "1:Ann:120:7;2::95:4711;3:<none>:90:12;");
    for (ServiceProbe* probe : {&session, &name, &submit, &list}) {
        // Exactly one answer each; in particular the second list answer did not reach the list
        // probe along with the first.
        EXPECT_EQ(probe->answers, 1) << probe->request;
    }

    EXPECT_EQ(backend().sessionRequests(), 1u);
    ASSERT_EQ(backend().scoresSubmitted().size(), 1u);
    // The test supplied just the member id "4711"; the leaderboard and the score are values the
    // probe sends by itself.
    EXPECT_EQ(backend().scoresSubmitted()[0].leaderboardId, 9904);
    EXPECT_EQ(backend().scoresSubmitted()[0].memberId, "4711");
    EXPECT_EQ(backend().scoresSubmitted()[0].score, 12);
    ASSERT_EQ(backend().listRequests().size(), 1u);
    EXPECT_EQ(backend().listRequests()[0].count, 10);

    // Asking again picks up the failure kept from before. Ask() is called outside a frame, so the
    // answer is already posted when the next frame runs, and one frame is enough.
    list.Ask();
    fixture.frames(1);
    EXPECT_EQ(list.answers, 2);
    EXPECT_FALSE(list.success);
    EXPECT_EQ(list.errorText, "not today");
}

TEST_F(FakeServicesTest, AdvertRequestsAreRecordedAndAnsweredInTheirOwnLanes) {
    AdsProbe& probe = addAdsProbe();
    fixture.frames(1); // initialises and loads
    // The load is answered before the initialisation, although it was requested second. The events
    // below follow the order of the answers, which shows that neither kind waits for the other.
    ads().answerLoad({true, std::nullopt});
    ads().answerInitialization({true});
    fixture.frames(1);
    EXPECT_EQ(probe.events, "Loaded(Rewarded_Android);InitComplete;");

    probe.Show();
    ads().answerShow({AdsShowEvent::Kind::Start});
    ads().answerShow({AdsShowEvent::Kind::Click});
    ads().answerShow({AdsShowEvent::Kind::Complete, ShowCompletionState::SKIPPED});
    // Checked before any frame has run: a show stops waiting when its completion is given, not
    // when the listener hears of it.
    EXPECT_EQ(ads().waitingShows(), 0u); // start and click keep the show open; completion ends it
    // No show is open any more, so this completion is kept for the next one. It names its own ad
    // unit, whereas the events above name none and are reported under the unit that was requested.
    ads().answerShow({AdsShowEvent::Kind::Complete, ShowCompletionState::COMPLETED, "Rewarded_iOS"});
    // Removes the load and initialisation events; the three show events are still undelivered and
    // arrive in the frame below.
    probe.events.clear();
    fixture.frames(1);
    EXPECT_EQ(probe.events,
              "Start(Rewarded_Android);Click(Rewarded_Android);Complete(Rewarded_Android,SKIPPED);");

    probe.Show(); // takes the completion kept above, reported for another ad unit
    fixture.frames(1);
    EXPECT_EQ(probe.events,
              "Start(Rewarded_Android);Click(Rewarded_Android);Complete(Rewarded_Android,SKIPPED);"
              "Complete(Rewarded_iOS,COMPLETED);");

    // Initialise, load and two shows, in the order they were asked; index 3 is the second show.
    ASSERT_EQ(ads().requests().size(), 4u);
    EXPECT_EQ(ads().requests()[0].kind, AdsRequestRecord::Kind::Initialize);
    EXPECT_EQ(ads().requests()[0].id, "game-1");
    EXPECT_TRUE(ads().requests()[0].testMode);
    EXPECT_EQ(ads().requests()[1].kind, AdsRequestRecord::Kind::Load);
    EXPECT_EQ(ads().requests()[3].kind, AdsRequestRecord::Kind::Show);
}

TEST_F(FakeServicesTest, AdvertFailuresCarryTheirKindAndMessage) {
    AdsProbe& probe = addAdsProbe();
    fixture.frames(1);
    ads().answerInitialization({false, AdsInitializationError::INVALID_ARGUMENT, "bad game id"});
    ads().answerLoad({false, std::nullopt, AdsLoadError::NO_FILL, "no advert"});
    // The show is requested although the load was answered with a failure. The fake leaves the
    // outcome to the script, so the NOT_READY below comes from the test.
    probe.Show();
    // No ad unit is set, so the failure is reported under the requested "Rewarded_Android".
    AdsShowEvent failure{AdsShowEvent::Kind::Failure};
    failure.error = AdsShowError::NOT_READY;
    failure.message = "not loaded";
    ads().answerShow(failure);
    fixture.frames(1);
    EXPECT_EQ(probe.events,
              "InitFailed(INVALID_ARGUMENT,bad game id);LoadFailed(Rewarded_Android,NO_FILL,no advert);"
              "ShowFailed(Rewarded_Android,NOT_READY,not loaded);");
    // A failure ends a show just as a completion does.
    EXPECT_EQ(ads().waitingShows(), 0u);
}

/// A listener component that counts into storage the test owns, so the count can be read after removal.
class CountingLoadListener : public Behaviour, public AdsLoadListener {
public:
    // Dereferenced without a check, so it has to be set before an answer can arrive.
    int* heard = nullptr;
    void OnAdLoaded(std::string) override { ++*heard; }
};

// Covers both moments at which a listener can disappear: while its request still waits, and after
// the answer is posted but before a frame delivers it. Both listeners count into the same `heard`,
// so a single call in either case fails the test.
TEST_F(FakeServicesTest, ARemovedAdvertListenerHearsNothing) {
    int heard = 0;
    auto& first = fixture.scene().createObject("First").addComponent<CountingLoadListener>();
    first.heard = &heard;
    ads().load("Rewarded_Android", first);
    fixture.scene().destroyNow(first.gameObject());
    ads().answerLoad({true, std::nullopt}); // the only waiting load is gone: the answer is kept
    EXPECT_EQ(ads().waitingLoads(), 0u);

    auto& second = fixture.scene().createObject("Second").addComponent<CountingLoadListener>();
    second.heard = &heard;
    ads().load("Rewarded_Android", second);          // answered at once with the kept answer...
    fixture.scene().destroyNow(second.gameObject()); // ...which must not reach it after this
    // Runs past the frame in which the posted answer would have been delivered.
    fixture.frames(2);
    EXPECT_EQ(heard, 0);
}

/// An advert listener that is not a component: it is never guarded.
struct PlainListener : AdsLoadListener {
    std::string loaded;
    void OnAdLoaded(std::string adUnitId) override { loaded = adUnitId; }
};

TEST_F(FakeServicesTest, AListenerThatIsNoComponentAlwaysHearsItsAnswer) {
    // Since nothing guards this listener, it has to stay alive until the frame that delivers the
    // answer has run.
    PlainListener listener;
    ads().load("Rewarded_iOS", listener);
    ads().answerLoad({true, std::nullopt});
    fixture.frames(1);
    EXPECT_EQ(listener.loaded, "Rewarded_iOS");
}

TEST_F(FakeServicesTest, HapticsUrlsAndDeviceAreRecordedOrSetAsGiven) {
    services().haptics().constant(1.0f, 0.0f, 0.5f);
    services().haptics().emphasis(1.0f, 0.0f);
    services().haptics().playPreset(HapticPreset::Failure);
    // Filled in by field name, so the numeric fields keep their defaults; the expected list below
    // compares whole calls, including the values an emphasis leaves unset.
    HapticCall preset;
    preset.kind = HapticCall::Kind::Preset;
    preset.preset = HapticPreset::Failure;
    EXPECT_EQ(dynamic_cast<FakeHaptics&>(services().haptics()).calls(),
              (std::vector<HapticCall>{{HapticCall::Kind::Constant, 1.0f, 0.0f, 0.5f},
                                       {HapticCall::Kind::Emphasis, 1.0f, 0.0f},
                                       preset}));

    services().urlOpener().open("https://example.org/privacy");
    // An empty address is recorded like any other instead of being dropped.
    services().urlOpener().open("");
    EXPECT_EQ(dynamic_cast<FakeUrlOpener&>(services().urlOpener()).opened(),
              (std::vector<std::string>{"https://example.org/privacy", ""}));

    auto& device = dynamic_cast<FakeDeviceInfo&>(services().device());
    device.setIPhone(true);
    EXPECT_TRUE(device.isIPhone());
    EXPECT_EQ(device.platformName(), "iOS");
    // The iPhone flag and the platform name are tied together: setting the flag gave "iOS", and
    // changing the name to "Linux" clears the flag again.
    device.setPlatformName("Linux");
    EXPECT_FALSE(device.isIPhone());
}

} // namespace
} // namespace orbit::test
