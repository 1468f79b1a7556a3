// The daily reward of the shipped "Main" when a time check's own request to the server clock fails: the
// check decides on the server time the shared clock already holds from earlier in the run, and never on
// the failed answer.

#include "online/ServerClockScene.h"

namespace orbit::test {
namespace {

constexpr std::int32_t kMay1 = 20240501;

class DailyRewardHeldTimeTest : public ServerClockScene {
protected:
    /// The runner's scripted HTTP answer for the next frame (`fields` of an "http" line).
    void scriptedAnswer(const std::string& fields) {
        script(R"({"at": )" + std::to_string(nextFrame()) + R"(, "do": "http", )" + fields + "}\n");
        frames(3);
    }
};

struct FailedRequest {
    const char* what;
    const char* fields; ///< the "http" line's answer
};

// A body that reads as a later server day: taken as the clock, it would date the claim a day late or
// unlock the reward at once.
const FailedRequest kFailures[] = {
    {"no answer", R"("error": "Couldn't connect to server")"},
    {"an error page", R"("body": "2024-05-02/23:00:00", "status": 503)"},
    {"a redirect's body", R"("body": "2024-05-02/23:00:00", "status": 301)"},
};

TEST_F(DailyRewardHeldTimeTest, AClaimWhoseCheckFailsStartsTheWaitAtTheTimeHeldFromEarlier) {
    for (const FailedRequest& failure : kFailures) {
        SCOPED_TRACE(failure.what);
        restart();
        prefs().setString(keys::kTimer, ""); // never claimed
        prefs().setFloat(keys::kCrystal, 40);
        loadMain();
        frames(2);
        scriptedAnswer(R"("body": "2024-05-01/10:00:00")"); // the shared clock's own fetch
        engine().log().clear();
        claim();
        scriptedAnswer(failure.fields); // the claim's check

        EXPECT_EQ(logged("==> Claim Button Clicked"), 1u);
        EXPECT_EQ(logged("Error"), 1u);
        EXPECT_EQ(loggedStartingWith("==> The server time did not arrive"), 0u);
        EXPECT_EQ(logged("Day had passed - configuring now"), 1u);
        EXPECT_EQ(logged("==> Time check complete!"), 1u);
        EXPECT_EQ(prefs().getString(keys::kTimer), "10:00:00");
        EXPECT_EQ(prefs().getInt(keys::kDate), kMay1);
        EXPECT_EQ(prefs().getFloat(keys::kCrystal), 65);
        EXPECT_EQ(label(), "Come back in: 06:00:00");
        EXPECT_EQ(picture(), "Knob");
        EXPECT_FALSE(claimButton().interactable);
        EXPECT_FALSE(claimButton().click());

        play(60);
        EXPECT_LT(fill(), 1.0f) << "the wait counts down";
        EXPECT_GT(fill(), 0.99f);
        EXPECT_EQ(prefs().getFloat(keys::kCrystal), 65);
    }
}

TEST_F(DailyRewardHeldTimeTest, TheCheckAtTheEndOfTheWaitThatFailsWaitsOnInsteadOfUnlocking) {
    for (const FailedRequest& failure : kFailures) {
        SCOPED_TRACE(failure.what);
        restart();
        claimedEarlier("10:00:00", kMay1);
        loadMain();
        frames(1);
        serverSays("2024-05-01/15:00:00"); // the start's check and the shared clock's own fetch
        ASSERT_EQ(label(), "Come back in: 01:00:00");

        // The hour without playing it frame by frame: the countdown is nearly through.
        script(R"({"at": )" + std::to_string(nextFrame()) + R"(, "do": "set_field", "object": ")" + kDaily +
               R"(", "component": "DailyReward", "field": "_value", "value": 0.000001})"
               "\n");
        frames(2);
        ASSERT_EQ(logged("==> Validating time to make sure no speed hack!"), 1u);
        engine().log().clear();
        scriptedAnswer(failure.fields);

        EXPECT_EQ(logged("Same Day - configuring now"), 1u);
        EXPECT_EQ(logged("Day has passed"), 0u);
        EXPECT_EQ(logged("==> Time check complete!"), 1u);
        EXPECT_EQ(label(), "Come back in: 01:00:00") << "an older time only waits longer";
        EXPECT_FALSE(claimButton().interactable);
        EXPECT_EQ(prefs().getString(keys::kTimer), "10:00:00");
        EXPECT_EQ(prefs().getInt(keys::kDate), kMay1);
    }
}

TEST_F(DailyRewardHeldTimeTest, WithNoServerTimeInTheRunAFailedCheckStaysLockedOnLoading) {
    for (const FailedRequest& failure : kFailures) {
        SCOPED_TRACE(failure.what);
        restart();
        prefs().setString(keys::kTimer, ""); // never claimed
        prefs().setFloat(keys::kCrystal, 0);
        loadMain();
        frames(2);
        scriptedAnswer(failure.fields); // the shared clock's own fetch fails too
        claim();
        scriptedAnswer(failure.fields);

        EXPECT_EQ(loggedStartingWith("==> The server time did not arrive"), 1u);
        EXPECT_EQ(logged("==> Time check complete!"), 0u);
        EXPECT_EQ(prefs().getString(keys::kTimer), "Standby");
        EXPECT_EQ(prefs().getInt(keys::kDate), 0);
        EXPECT_EQ(label(), "Loading");
        EXPECT_FALSE(claimButton().interactable);
        EXPECT_EQ(prefs().getFloat(keys::kCrystal), 25) << "paid once";
    }
}

} // namespace
} // namespace orbit::test
