// The no-server backend, the no-network HTTP client and the log-only haptics and URL opener.

#include "ServiceProbes.h"
#include "platform/services/Services.h"
#include "services/LoggingHaptics.h"
#include "services/LoggingUrlOpener.h"
#include "services/OfflineBackend.h"
#include "services/OfflineHttpClient.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <limits>

namespace orbit::test {
namespace {

// Checks the service implementations that do no real work: requests put to the offline backend or
// HTTP client come back as failures reading "offline", and the logging haptics and URL opener turn
// each call into one log line. The offline tests install the implementation in the engine's
// Services, hand it the service queue, and let a ServiceProbe ask and count its answers. Answers
// have to come through that queue after the asking frame, so the tests step frames or drain the
// queue themselves. The logging tests need no engine, only a Log to read back.
class OfflineBackendTest : public ::testing::TestWithParam<const char*> {
protected:
    EngineFixture fixture;
};

TEST_P(OfflineBackendTest, EveryRequestFailsWithOfflineAtTheNextFrameOnce) {
    Services& services = Services::of(fixture.engine());
    services.setBackend(std::make_unique<OfflineBackend>(services.queue()));
    auto& probe = fixture.scene().createObject("Probe").addComponent<ServiceProbe>();
    probe.request = GetParam();
    probe.argument = "Ann";
    // Starts as the opposite of the expected outcome, so the check below passes only if the answer
    // really wrote the field.
    probe.success = true;

    fixture.frames(1); // asks in Start
    EXPECT_EQ(probe.answers, 0);
    // One frame would do for the answer; the extra ones give a repeated answer the chance to show
    // up in the count.
    fixture.frames(3);
    EXPECT_EQ(probe.answers, 1);
    EXPECT_FALSE(probe.success);
    EXPECT_EQ(probe.errorText, "offline");
}

INSTANTIATE_TEST_SUITE_P(Requests, OfflineBackendTest, ::testing::Values("session", "name", "submit", "list"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             // GoogleTest allows only letters, digits and underscores in a
                             // parameter name, and the request words meet that, so a new one must
                             // too.
                             return std::string(param.param);
                         });

TEST(OfflineBackend, ARemovedRequesterGetsNoAnswer) {
    EngineFixture fixture;
    Services& services = Services::of(fixture.engine());
    services.setBackend(std::make_unique<OfflineBackend>(services.queue()));
    auto& probe = fixture.scene().createObject("Probe").addComponent<ServiceProbe>();
    probe.request = "session";
    // Asking directly, with no frame run, leaves the answer still pending when the probe is
    // destroyed.
    probe.Ask();
    fixture.scene().destroyNow(probe);
    EXPECT_EQ(services.queue().drain(), 0u);
}

TEST(OfflineHttpClient, EveryGetFailsWithOfflineAtALaterFrameOnceAndNotForARemovedRequester) {
    EngineFixture fixture;
    Services& services = Services::of(fixture.engine());
    services.setHttp(std::make_unique<OfflineHttpClient>(services.queue()));
    auto& probe = fixture.scene().createObject("Probe").addComponent<ServiceProbe>();
    probe.request = "http";
    probe.argument = "https://time.example/Time.php";
    probe.success = true;
    // A stale text that the failed answer must clear, since the result is expected to be empty
    // afterwards.
    probe.result = "left from before";

    fixture.frames(1); // asks in Start
    EXPECT_EQ(probe.answers, 0);
    fixture.frames(3);
    EXPECT_EQ(probe.answers, 1);
    EXPECT_FALSE(probe.success);
    EXPECT_EQ(probe.errorText, "offline");
    EXPECT_EQ(probe.result, "");

    probe.Ask();
    fixture.scene().destroyNow(probe);
    EXPECT_EQ(services.queue().drain(), 0u);
}

TEST(LoggingUrlOpener, EachAddressIsOneLogLineAsGiven) {
    Log log;
    LoggingUrlOpener opener(log);
    opener.open("https://orbitsling.example/news?from=menu");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.lines()[0].text, "url: not opened in this run: https://orbitsling.example/news?from=menu");
}

TEST(LoggingHaptics, EachCallIsOneLogLineAndValuesOutOfRangeAreClampedWithAWarning) {
    struct Case {
        const char* name;
        void (*play)(Haptics&);
        LogLevel level;
        const char* line;
    };
    // A clamped value is logged with its original beside it: amplitude 2 becomes "1 (given 2)" and
    // NaN becomes "0 (given nan)", while the frequency 0.25 is in range and stands alone.
    const Case cases[] = {
        {"death vibration", [](Haptics& h) { h.constant(1.0f, 0.0f, 0.5f); }, LogLevel::Info,
         "haptics: constant amplitude 1 frequency 0 duration 0.5"},
        {"feedback pulse", [](Haptics& h) { h.emphasis(1.0f, 0.0f); }, LogLevel::Info,
         "haptics: emphasis amplitude 1 frequency 0"},
        {"failure preset", [](Haptics& h) { h.playPreset(HapticPreset::Failure); }, LogLevel::Info,
         "haptics: preset Failure"},
        {"too strong, negative duration", [](Haptics& h) { h.constant(2.0f, 0.25f, -1.0f); },
         LogLevel::Warning,
         "haptics: constant amplitude 1 (given 2) frequency 0.25 duration 0 (given -1): value outside its "
         "range, "
         "clamped"},
        {"not a number", [](Haptics& h) { h.emphasis(std::numeric_limits<float>::quiet_NaN(), -0.5f); },
         LogLevel::Warning,
         "haptics: emphasis amplitude 0 (given nan) frequency 0 (given -0.5): value outside its range, "
         "clamped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh log for each case keeps the line count at one and makes index 0 this case's
        // line.
        Log log;
        LoggingHaptics haptics(log);
        c.play(haptics);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, c.level);
        EXPECT_EQ(log.lines()[0].text, c.line);
    }
}

} // namespace
} // namespace orbit::test
