// What the browser build's services decide on their own, tested on the desktop build: the platform a
// phone's browser reports, the vibration a haptic call becomes, and what a request that ended with no
// answer is told.

#include "services/BrowserPlatform.h"
#include "services/NoAnswerReason.h"
#include "services/VibrationPatterns.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace orbit {
namespace {

// Passes fixed inputs to plain functions and compares what they return, so no browser, motor or
// network takes part. The platform and no-answer tests walk a table of cases and print the inputs
// with a failure. The vibration tests read a pattern as milliseconds that alternate between motor
// on and motor off, beginning with on. Constant vibrations are pinned to exact values, while
// emphasis and presets are compared by their sums from totalOn, so those patterns can be retuned
// while the order between them holds.
TEST(BrowserPlatform, PhonesAreToldFromTheirUserAgents) {
    struct Case {
        const char* userAgent;
        int touchPoints;
        const char* platform;
    };
    // Some agents name more than one platform, so the more telling word has to win: Chrome on
    // Android also says Linux, and an iPhone also says "like Mac OS X". Touch points decide
    // between the two equal Macintosh rows, but the Chrome OS row keeps its name with 10 of them.
    const Case cases[] = {
        {"Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0 "
         "Mobile "
         "Safari/537.36",
         5, "Android"},
        {"Mozilla/5.0 (Android 14; Mobile; rv:133.0) Gecko/133.0 Firefox/133.0", 5, "Android"},
        {"Mozilla/5.0 (iPhone; CPU iPhone OS 18_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
         "Version/18.1 Mobile/15E148 Safari/604.1",
         5, "iOS"},
        {"Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) AppleWebKit/605.1.15", 5, "iOS"},
        // iPadOS asks for desktop pages by default: it says Macintosh, but a Mac has no touch screen.
        {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 Version/18.1 Safari/605.1.15",
         5, "iOS"},
        {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 Version/18.1 Safari/605.1.15",
         0, "Mac OS X"},
        {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Chrome/131.0 Safari/537.36", 0,
         "Windows"},
        {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0 Safari/537.36",
         0, "Linux"},
        {"Mozilla/5.0 (X11; CrOS x86_64 14541.0.0) AppleWebKit/537.36 Chrome/131.0 Safari/537.36", 10,
         "Chrome OS"},
        {"", 0, "Unknown"},
        {"SomeBot/1.0", 0, "Unknown"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BrowserPlatformName(c.userAgent, c.touchPoints), c.platform) << c.userAgent;
    }
}

// Even indexes hold the on times and odd ones the pauses, so {30, 50, 40} gives 30 + 40 = 70. An
// empty pattern gives 0.
int totalOn(const std::vector<int>& pattern) {
    int on = 0;
    for (std::size_t i = 0; i < pattern.size(); i += 2) {
        on += pattern[i];
    }
    return on;
}

TEST(VibrationPatterns, StrengthBecomesLengthAndNothingRunsOn) {
    EXPECT_EQ(ConstantVibration(1.0f, 0.5f, 0.25f), std::vector<int>{250});
    EXPECT_TRUE(ConstantVibration(0.0f, 0.5f, 1.0f).empty()) << "no strength plays nothing";
    EXPECT_TRUE(ConstantVibration(1.0f, 0.5f, 0.0f).empty());
    EXPECT_TRUE(ConstantVibration(1.0f, 0.5f, -3.0f).empty());
    // NaN makes every ordered comparison false, so a check such as duration <= 0 would let it
    // through.
    EXPECT_TRUE(ConstantVibration(1.0f, 0.5f, std::nanf("")).empty());
    // 3600 s would be 3,600,000 ms. Infinity has to be cut to the limit before it becomes an int,
    // since that conversion is undefined.
    EXPECT_EQ(ConstantVibration(1.0f, 0.5f, 3600.0f), std::vector<int>{kLongestVibrationMs});
    EXPECT_EQ(ConstantVibration(1.0f, 0.5f, std::numeric_limits<float>::infinity()),
              std::vector<int>{kLongestVibrationMs});
    // 0.0001 s is 0.1 ms, which would truncate to 0 and play nothing, so the result is raised to 1
    // ms.
    EXPECT_EQ(ConstantVibration(7.0f, -2.0f, 0.0001f), std::vector<int>{1}) << "a short buzz is still one";

    EXPECT_TRUE(EmphasisVibration(0.0f, 1.0f).empty());
    EXPECT_TRUE(EmphasisVibration(std::nanf(""), 1.0f).empty());
    EXPECT_LT(totalOn(EmphasisVibration(0.2f, 1.0f)), totalOn(EmphasisVibration(0.9f, 1.0f)));
    EXPECT_EQ(EmphasisVibration(5.0f, 1.0f), EmphasisVibration(1.0f, 1.0f)) << "amplitude is clamped to 1";
}

TEST(VibrationPatterns, EveryPresetPlaysAndHeavierImpactsLast) {
    for (const HapticPreset preset :
         {HapticPreset::Selection, HapticPreset::Success, HapticPreset::Warning, HapticPreset::Failure,
          HapticPreset::LightImpact, HapticPreset::MediumImpact, HapticPreset::HeavyImpact}) {
        const std::vector<int> pattern = PresetVibration(preset);
        ASSERT_FALSE(pattern.empty()) << hapticPresetName(preset);
        // On, off, on makes three entries; an even count would end in a pause.
        EXPECT_EQ(pattern.size() % 2, 1u) << "a pattern starts and ends with the motor on";
        // The sum takes in the pauses too, so the whole preset is over within a second.
        EXPECT_LE(std::accumulate(pattern.begin(), pattern.end(), 0), 1000) << hapticPresetName(preset);
    }
    EXPECT_LT(totalOn(PresetVibration(HapticPreset::LightImpact)),
              totalOn(PresetVibration(HapticPreset::MediumImpact)));
    EXPECT_LT(totalOn(PresetVibration(HapticPreset::MediumImpact)),
              totalOn(PresetVibration(HapticPreset::HeavyImpact)));
    EXPECT_GT(totalOn(PresetVibration(HapticPreset::Failure)),
              totalOn(PresetVibration(HapticPreset::Success)))
        << "the death buzz is the longest";
}

TEST(NoAnswerReason, ATimeLimitIsToldFromARefusedServer) {
    struct Case {
        double elapsed;
        double limit;
        bool online;
        const char* reason;
    };
    // Elapsed time is judged before the network state: 12 s of 10 reads as a time limit even when
    // offline. Coming close is enough, but a fixed margin in seconds could not satisfy the table:
    // 9.7 of 10 is 0.3 s short and counts, while 0.2 of 0.25 is only 0.05 s short and does not.
    const Case cases[] = {
        {10.0, 10.0, true, "the server did not answer within 10 s"},
        {9.7, 10.0, true, "the server did not answer within 10 s"},
        {12.0, 10.0, false, "the server did not answer within 10 s"},
        {0.01, 10.0, true, "could not reach the server (it refused the connection or cannot be reached)"},
        {5.0, 10.0, true, "could not reach the server (it refused the connection or cannot be reached)"},
        {0.01, 10.0, false, "the device is offline"},
        {0.2, 0.25, true, "could not reach the server (it refused the connection or cannot be reached)"},
        {0.25, 0.25, true, "the server did not answer within 0.25 s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoAnswerReason(c.elapsed, c.limit, c.online), c.reason) << c.elapsed << " of " << c.limit;
    }
}

} // namespace
} // namespace orbit
