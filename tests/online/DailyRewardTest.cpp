// The daily reward of the shipped "Main" (a six-hour wait) against a scripted server clock.

#include "online/ServerClockScene.h"

namespace orbit::test {
namespace {

// Stored dates are whole numbers of year, month and day, so 2024-05-01 is 20240501 and a later day
// is a larger number.
constexpr std::int32_t kMay1 = 20240501;
// The reward's "_value" and the image's fill are fractions of this: 1 is the full 21,600 seconds
// still to wait.
constexpr double kPeriodSeconds = 6 * 3600.0;

class DailyRewardTest : public ServerClockScene {};

TEST_F(DailyRewardTest, FirstStartIsClaimableWithoutAskingTheServer) {
    loadMain();
    frames(3);
    EXPECT_EQ(label(), "Claim FREE gems!");
    EXPECT_TRUE(claimButton().interactable);
    EXPECT_EQ(picture(), "Crystal");
    EXPECT_EQ(logged("==> Enableing button"), 1u);
    EXPECT_EQ(logged("==> Checking for new time"), 0u);
    EXPECT_EQ(http().requests().size(), 1u) << "only the shared clock's own fetch";
}

TEST_F(DailyRewardTest, AClaimPaysOnceAndLocksUntilTheServerAnswers) {
    prefs().setFloat(keys::kCrystal, 40);
    loadMain();
    frames(2);
    // Differs from the 10:00 given after the claim, so the stored time shows which of the two
    // answers started the wait.
    serverSays("2024-05-01/09:00:00"); // the shared clock's own fetch
    claim();
    // The 25 crystals are added at the click, before any answer. "Standby" then records that the
    // claim is paid but its server time is not known yet.
    EXPECT_EQ(prefs().getFloat(keys::kCrystal), 65);
    EXPECT_EQ(prefs().getString(keys::kTimer), "Standby");
    EXPECT_EQ(label(), "Loading");
    EXPECT_FALSE(claimButton().interactable);
    EXPECT_EQ(picture(), "Knob");
    EXPECT_FALSE(claimButton().click()) << "a second claim before the server answered";
    EXPECT_EQ(prefs().getFloat(keys::kCrystal), 65);

    serverSays("2024-05-01/10:00:00");
    // The answer replaces "Standby" with the time and date the wait is measured from.
    EXPECT_EQ(prefs().getString(keys::kTimer), "10:00:00");
    EXPECT_EQ(prefs().getInt(keys::kDate), kMay1);
    EXPECT_EQ(logged("Day had passed - configuring now"), 1u);
    EXPECT_EQ(logged("==> Time check complete!"), 1u);
    EXPECT_EQ(label(), "Come back in: 06:00:00");
    // One frame takes less than a millionth off the fill, far inside the tolerance.
    EXPECT_NEAR(fill(), 1.0f, 1e-4) << "full at the answer; a frame of countdown since";
    EXPECT_FALSE(claimButton().click());
    EXPECT_EQ(prefs().getFloat(keys::kCrystal), 65);
}

TEST_F(DailyRewardTest, TheImageEmptiesWithGameTimeWhileTheLabelStaysThenTheServerIsAskedAgain) {
    loadMain();
    frames(2);
    serverSays("2024-05-01/09:00:00");
    claim();
    serverSays("2024-05-01/10:00:00");
    // Remembered so that later checks can tell a new request from those already made for the clock
    // and the claim.
    const std::size_t asked = http().requests().size();

    play(120);
    // 120 of 21,600 seconds is about 0.0056, so the fill should be near 0.9944.
    EXPECT_NEAR(fill(), 1.0 - 120 / kPeriodSeconds, 1e-3);
    EXPECT_EQ(label(), "Come back in: 06:00:00") << "the label changes only at a time check";
    EXPECT_EQ(http().requests().size(), asked) << "no server check before the image is empty";

    // The rest of the six hours, without playing them frame by frame: the countdown is nearly through.
    script(R"({"at": )" + std::to_string(nextFrame()) + R"(, "do": "set_field", "object": ")" + kDaily +
           R"(", "component": "DailyReward", "field": "_value", "value": 0.000001})"
           "\n");
    // A millionth of six hours is 0.0216 seconds, more than one frame of 1/60 second but less than
    // two, so the wait runs out within these frames.
    frames(2);
    EXPECT_EQ(logged("==> Validating time to make sure no speed hack!"), 1u);
    EXPECT_EQ(label(), "Loading");
    // Reaching the end of the countdown does not unlock the button by itself. It sends one more
    // request, and the button stays locked until that is answered.
    EXPECT_EQ(http().requests().size(), asked + 1);
    EXPECT_FALSE(claimButton().interactable);
}

TEST_F(DailyRewardTest, ThePlayerSeesTheWaitTickEverySecondWhileTheStatusLineKeepsItsText) {
    loadMain();
    frames(2);
    // Gives an empty text while the object is hidden, so old text left in a hidden label cannot
    // pass for a visible countdown.
    const auto countdown = [this]() -> std::string {
        GameObject& shown = object(std::string(kDaily) + "/Countdown");
        return shown.activeInHierarchy() ? shown.getComponent<Text>()->text : "";
    };
    const auto statusShown = [this] { return object(std::string(kDaily) + "/Status").activeInHierarchy(); };
    EXPECT_EQ(countdown(), "") << "nothing to count while the reward can be claimed";
    EXPECT_TRUE(statusShown());
    serverSays("2024-05-01/09:00:00");
    claim();
    EXPECT_EQ(countdown(), "") << "nor while the server has not answered";
    EXPECT_TRUE(statusShown());
    serverSays("2024-05-01/10:00:00");
    frames(1);
    EXPECT_EQ(countdown(), "NEXT IN 06:00:00");
    EXPECT_FALSE(statusShown());
    // Stops half a second between ticks, so a frame more or less cannot change the text. About
    // 05:59:58.5 is left and is shown rounded up as 05:59:59.
    play(1.5);
    EXPECT_EQ(countdown(), "NEXT IN 05:59:59");
    play(61);
    // 62.5 seconds have now passed, leaving 05:58:57.5, which again rounds up.
    EXPECT_EQ(countdown(), "NEXT IN 05:58:58");
    EXPECT_EQ(label(), "Come back in: 06:00:00") << "the status line keeps the time of the latest check";

    // At the end of the wait the server is asked again and the status line says so.
    script(R"({"at": )" + std::to_string(nextFrame()) + R"(, "do": "set_field", "object": ")" + kDaily +
           R"(", "component": "DailyReward", "field": "_value", "value": 0.000001})"
           "\n");
    frames(2);
    EXPECT_EQ(countdown(), "");
    EXPECT_TRUE(statusShown());
    EXPECT_EQ(label(), "Loading");
}

struct Recheck {
    const char* answer;
    bool claimable;
    const char* label; ///< the status line after the check
};

TEST_F(DailyRewardTest, TheCheckAtTheEndOfTheWaitDecidesOnTheServerTime) {
    // The claim is stored at 10:00:00, so the six hours end at 16:00:00 exactly: that second
    // unlocks, and the one before it still has a second to wait.
    const Recheck cases[] = {
        {"2024-05-01/16:00:00", true, "Claim FREE gems!"},
        {"2024-05-01/23:10:00", true, "Claim FREE gems!"},
        {"2024-05-01/15:59:59", false, "Come back in: 00:00:01"},
        {"2024-05-02/11:00:00", true, "Claim FREE gems!"}, // a new server day
    };
    for (const Recheck& c : cases) {
        SCOPED_TRACE(c.answer);
        // Starts the game afresh for each case, so an answer or label from the previous one cannot
        // decide this one.
        restart();
        claimedEarlier("10:00:00", kMay1);
        loadMain(); // a start with a stored claim checks the time at once
        frames(1);
        EXPECT_EQ(label(), "Loading");
        serverSays(c.answer);
        EXPECT_EQ(claimButton().interactable, c.claimable);
        EXPECT_EQ(label(), c.label);
        EXPECT_EQ(picture(), c.claimable ? "Crystal" : "Knob");
        EXPECT_EQ(prefs().getString(keys::kTimer), "10:00:00") << "a check never moves the claim";
        if (!c.claimable) {
            // One second of the six hours is left, less the frame since the answer.
            EXPECT_NEAR(rewardField("_value").get<double>(), (1 - 1.0 / 60) / kPeriodSeconds, 1e-7);
        }
    }
}

TEST_F(DailyRewardTest, AServerTimeBeforeTheClaimWaitsLongerWithAFullImage) {
    claimedEarlier("10:00:00", kMay1);
    loadMain();
    frames(1);
    serverSays("2024-05-01/09:00:00");
    EXPECT_EQ(logged("Same Day - configuring now"), 1u);
    // The server is an hour behind the claim, so that hour is added to the six.
    EXPECT_EQ(label(), "Come back in: 07:00:00");
    EXPECT_FLOAT_EQ(fill(), 1.0f);
    // The stored fraction keeps the whole seven hours as 7/6, while the image stops at 1. Limiting
    // "_value" as well would cut the wait to six hours.
    EXPECT_NEAR(rewardField("_value").get<double>(), 7.0 / 6.0, 1e-6);
    EXPECT_FALSE(claimButton().interactable);
}

TEST_F(DailyRewardTest, StandbyAcrossARestartStartsTheWaitAtTheLaterServerTime) {
    loadMain();
    frames(2);
    claim(); // the game closes before the server answers
    EXPECT_EQ(prefs().getString(keys::kTimer), "Standby");
    // Read after the claim, so the comparison at the end would notice a second payment made when
    // the restart finishes the check.
    const float paid = prefs().getFloat(keys::kCrystal);
    restart();
    loadMain();
    frames(1);
    EXPECT_EQ(label(), "Loading");
    // With "Standby" stored the moment of the claim is unknown, so the wait starts in full at this
    // first answer, two days after the date used in the other tests.
    serverSays("2024-05-03/12:00:00");
    EXPECT_EQ(prefs().getString(keys::kTimer), "12:00:00");
    EXPECT_EQ(prefs().getInt(keys::kDate), 20240503);
    EXPECT_EQ(label(), "Come back in: 06:00:00");
    EXPECT_EQ(prefs().getFloat(keys::kCrystal), paid) << "the claim was paid once, before the restart";
}

TEST_F(DailyRewardTest, AServerDateBeforeTheClaimDateKeepsTheButtonLocked) {
    claimedEarlier("10:00:00", kMay1);
    loadMain();
    frames(1);
    // The day is earlier but the hour is past 16:00, so comparing the time of day alone would
    // unlock the reward. A date that is merely different must not count as a new day either.
    serverSays("2024-04-30/18:00:00");
    EXPECT_EQ(logged("error with date"), 1u);
    EXPECT_EQ(label(), "Loading");
    EXPECT_FALSE(claimButton().interactable);
}

// One way for a time check to end without a usable time. The body is sent only when serverDown is
// false.
struct NoGoodAnswer {
    const char* what;
    bool serverDown;
    const char* body;
    const char* logLine; ///< the start of the line that says why the button stays locked
};

TEST_F(DailyRewardTest, WithoutAReadableServerTimeNothingUnlocksAndNothingStoredIsLost) {
    // The body is split at the slash, so each half can fail on its own: "2024-05" has no day, and
    // hour 25 does not exist. The last two log lines quote the half that did not read.
    const NoGoodAnswer cases[] = {
        {"server down", true, "", "==> The server time did not arrive"},
        {"no date and time", false, "Service Unavailable", "==> The server time did not arrive"},
        {"date does not read", false, "2024-05/10:00:00", "==> Time check stopped: the date '2024-05'"},
        {"time does not read", false, "2024-05-01/25:00:00",
         "==> Time check stopped: the server time '25:00:00'"},
    };
    for (const NoGoodAnswer& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // The stored values are neither zero nor empty, so a failed check that reset or overwrote
        // one of them would show.
        prefs().setFloat(keys::kCrystal, 10);
        prefs().setInt(keys::kDate, 20240420);
        prefs().setString(keys::kTimer, "Standby"); // claimed, the server's time not stored yet
        loadMain();
        frames(1);
        if (c.serverDown) {
            serverDown();
        } else {
            serverSays(c.body);
        }
        EXPECT_EQ(label(), "Loading");
        EXPECT_FALSE(claimButton().interactable);
        // Keeping "Standby" matters: it still marks the claim as paid, so a later start can finish
        // the check without paying again.
        EXPECT_EQ(prefs().getString(keys::kTimer), "Standby");
        EXPECT_EQ(prefs().getInt(keys::kDate), 20240420);
        EXPECT_EQ(prefs().getFloat(keys::kCrystal), 10);
        EXPECT_EQ(loggedStartingWith(c.logLine), 1u);
        EXPECT_EQ(logged("==> Time check complete!"), 0u);
    }
}

TEST_F(DailyRewardTest, AClaimWhileTheServerIsDownPaysOnceAndStaysLocked) {
    loadMain();
    frames(2);
    // This fetch has to fail as well. A server time held from it would let the claim's check
    // complete and start the wait.
    serverDown(); // the shared clock's own fetch
    claim();
    serverDown();
    // No crystals were stored beforehand, so 25 is exactly one payment. The failed check neither
    // takes it back nor repeats it.
    EXPECT_EQ(prefs().getFloat(keys::kCrystal), 25);
    EXPECT_EQ(prefs().getString(keys::kTimer), "Standby");
    EXPECT_EQ(label(), "Loading");
    EXPECT_FALSE(claimButton().click());
    EXPECT_EQ(prefs().getFloat(keys::kCrystal), 25);
}

} // namespace
} // namespace orbit::test
