// The shared server clock of the shipped "Main", the settings panel's server-time line, and the readings
// of the clock's answer they rest on.

#include "online/ServerClockScene.h"
#include "online/ServerTimeText.h"
#include "online/TimeSpan.h"

namespace orbit::test {
namespace {

// Feeds scripted clock answers to the shipped main scene and checks what the shared TimeManager
// keeps and what the settings line shows, then checks the text functions by themselves. The scene
// tests load "Main", run a frame so that a request is waiting, and answer it with
// 2024-05-01/10:00:00, which is the known state later answers are measured against. Table rows
// that play the scene call restart() first, so each begins with a new engine on the same saved
// preferences. The last two tests need no engine.
constexpr const char* kServerTime = "Canvas/Menu/SettingsMenu/ServerTime";

class ServerTimeTest : public ServerClockScene {
protected:
    // Valid only once a scene with a clock has been loaded, since the shared pointer is
    // dereferenced directly.
    TimeManager& clock() { return *TimeManager::sharedInstance; }
    std::size_t clocksInScene() { return engine().scene().findObjectsOfType<TimeManager>().size(); }
};

TEST_F(ServerTimeTest, TheFirstClockSurvivesLoadsAndItsCopiesRemoveThemselves) {
    loadMain();
    frames(1);
    ASSERT_NE(TimeManager::sharedInstance, nullptr);
    // Kept to compare identity: after every load the shared pointer must still hold this address,
    // so a newer clock taking over would fail even if its values matched.
    TimeManager* first = TimeManager::sharedInstance;
    EXPECT_EQ(http().requests().front().url, "http://127.0.0.1:8765/Time.php");
    serverSays("2024-05-01/10:00:00");

    // Passing through "Leaderboard" shows that the clock outlives its own scene, and returning to
    // "Main" that a second one does not stay. The two frames after each load leave time for a copy
    // to go before the count.
    for (const char* scene : {"Main", "Leaderboard", "Main"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine().scenes().loadNow(scene));
        frames(2);
        EXPECT_EQ(TimeManager::sharedInstance, first);
        EXPECT_EQ(clocksInScene(), 1u);
    }
    // No request is answered inside the loop, so these values can only come from the single answer
    // given before it.
    EXPECT_EQ(clock().getCurrentTimeNow(), "10:00:00");
    EXPECT_EQ(clock().getCurrentDateNow().value(), 20240501);
    EXPECT_EQ(logged("TimeManager script is Ready."), 1u);
}

// One scripted reply and what it must leave behind. Where the reply is not taken, time and date
// repeat the starting 10:00:00 and 20240501, which tells an unchanged clock from an updated one.
struct Answer {
    const char* what;
    std::string line; ///< the runner's scripted answer to the daily reward's fetch
    const char* time; ///< the time of day kept afterwards
    std::int32_t date;
    const char* firstLine;  ///< the line after "connecting to php"
    const char* dateLogged; ///< the text after "The date is : ", or nullptr when no such line
    const char* timeLogged; ///< the text after "The time is : ", or nullptr when no such line
};

TEST_F(ServerTimeTest, AWholeAnswerIsCutAtItsSlashesAndAFailedRequestLeavesTheClockAsItWas) {
    // Only the first two parts count: 2024-05-02/11:00:00/extra keeps 11:00:00 and 20240502.
    // Without a slash the whole text is logged as the date, yet neither stored value moves. The
    // 502 page contains a slash too, so its status is what must keep it from being cut up.
    const Answer cases[] = {
        {"date and time", R"("body": "2024-05-02/11:00:00")", "11:00:00", 20240502, "got the php information",
         "2024-05-02", "11:00:00"},
        {"a third part", R"("body": "2024-05-02/11:00:00/extra")", "11:00:00", 20240502,
         "got the php information", "2024-05-02", "11:00:00"},
        {"no slash", R"("body": "no slash here")", "10:00:00", 20240501, "got the php information",
         "no slash here", nullptr},
        {"no answer", R"("error": "Couldn't connect to server")", "10:00:00", 20240501, "Error", nullptr,
         nullptr},
        {"an error page", R"("body": "<html>bad/gateway</html>", "status": 502)", "10:00:00", 20240501,
         "Error", nullptr, nullptr},
        // Not an error status, yet not the clock's answer either: a redirect the client did not follow.
        {"a redirect's body", R"("body": "2024-05-09/23:59:59", "status": 302)", "10:00:00", 20240501,
         "Error", nullptr, nullptr},
    };
    for (const Answer& c : cases) {
        SCOPED_TRACE(c.what);
        // Preferences survive the restart, so whatever an earlier row's claim saved is still there
        // until the timer is blanked below.
        restart();
        prefs().setString(keys::kTimer, ""); // never claimed, so the claim below is possible
        loadMain();
        frames(1);
        serverSays("2024-05-01/10:00:00");
        // The starting answer logs the same kind of lines; left in place, they would spoil the
        // exact counts below.
        engine().log().clear();
        claim(); // the daily reward's check runs a fetch of its own
        // Scheduled after claim() has run its frame, so the fetch is already waiting for a reply.
        // The row's text is spliced in as JSON members, which lets it set a body, an error or a
        // status.
        script(R"({"at": )" + std::to_string(nextFrame()) + R"(, "do": "http", )" + c.line + "}\n");
        frames(3);
        EXPECT_EQ(clock().getCurrentTimeNow(), c.time);
        EXPECT_EQ(clock().getCurrentDateNow().value(), c.date);
        EXPECT_EQ(logged(c.firstLine), 1u);
        // Counting by prefix catches a date line with any text; the exact match that follows then
        // checks its wording.
        EXPECT_EQ(loggedStartingWith("The date is : "), c.dateLogged != nullptr ? 1u : 0u);
        if (c.dateLogged != nullptr) {
            EXPECT_EQ(logged(std::string("The date is : ") + c.dateLogged), 1u);
        }
        EXPECT_EQ(loggedStartingWith("The time is : "), c.timeLogged != nullptr ? 1u : 0u);
        if (c.timeLogged != nullptr) {
            EXPECT_EQ(logged(std::string("The time is : ") + c.timeLogged), 1u);
        }
    }
}

TEST_F(ServerTimeTest, TheSettingsLineShowsTheRawAnswerFetchedWithAThreeSecondLimit) {
    struct Case {
        const char* body;
        bool readsAsDateTime;
    };
    // The same moment written with a space reads as a date and time, but with a slash it does not;
    // both are shown unchanged. The empty body selects the error reply below and is also the text
    // expected on the line afterwards.
    const Case cases[] = {{"2024-05-01 12:30:00", true}, {"2024-05-01/12:30:00", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        restart();
        loadMain();
        frames(1);
        serverSays("2024-05-01/10:00:00");
        script(R"({"at": )" + std::to_string(nextFrame()) +
               R"(, "do": "click", "object": "Canvas/Menu/MainMenu/SettingsButton"})"
               "\n");
        frames(2);
        // Guards back(), which must not be called on an empty list. The last request is the one
        // the settings click caused, and it carries the three-second limit.
        ASSERT_FALSE(http().requests().empty());
        EXPECT_EQ(http().requests().back().url, "http://127.0.0.1:8765/Time.php");
        EXPECT_EQ(http().requests().back().timeoutSeconds, 3.0);
        if (*c.body == '\0') {
            http().answerError("Operation timed out after 3000 milliseconds");
        } else {
            http().answerBody(c.body);
        }
        frames(2);
        EXPECT_EQ(object(kServerTime).getComponent<Text>()->text, c.body);
        EXPECT_EQ(logged("Heheheha!"), c.readsAsDateTime ? 1u : 0u);
    }
}

TEST(ServerTimeText, DateNumbersGrowWithTheCalendarAndBadDatesAreErrors) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> number;
    };
    // The three parts are joined as digits, so 20241231 is below 20250101 and dates compare as
    // plain numbers. Joining also explains the overflow row: 99999, 99 and 999 make 9999999999,
    // above the 32-bit maximum of 2147483647. A fourth part is ignored, while fewer than three is
    // an error.
    const Case cases[] = {
        {"2024-05-01", 20240501},       {"2024-12-31", 20241231},   {"2025-01-01", 20250101},
        {"2024-05-01-07", 20240501},    {" 2024-05-01 ", 20240501}, {"+2024-05-01", 20240501},
        {"2024-05", std::nullopt},      {"", std::nullopt},         {"2024-ab-01", std::nullopt},
        {"99999-99-999", std::nullopt}, // beyond 32 bits
    };
    for (const Case& c : cases) {
        const Result<std::int32_t> number = DateNumber(c.text);
        EXPECT_EQ(number.ok(), c.number.has_value()) << c.text;
        // Both sides are tested so that a mismatch is reported by the check above without reading
        // a value that does not exist.
        if (number.ok() && c.number) {
            EXPECT_EQ(number.value(), *c.number) << c.text;
        }
    }
}

TEST(ServerTimeText, TimesOfDayReadOnlyInTheirRangesAndSpansPrintAsTheLabelShowsThem) {
    struct Read {
        const char* text;
        std::optional<std::int64_t> seconds;
    };
    // Single digits are accepted, so 9:5:7 is 32400 + 300 + 7 = 32707 seconds. Exactly three parts
    // are required, and a leading space is refused here although DateNumber accepts one.
    const Read reads[] = {
        {"10:00:00", 36000},         {"9:5:7", 9 * 3600 + 5 * 60 + 7},
        {"23:59:59", 86399},         {"0:0:0", 0},
        {"24:00:00", std::nullopt},  {"10:60:00", std::nullopt},
        {"10:00", std::nullopt},     {"10:00:00:00", std::nullopt},
        {" 10:00:00", std::nullopt}, {"100:00:00", std::nullopt},
        {"-1:00:00", std::nullopt},  {"", std::nullopt},
    };
    for (const Read& r : reads) {
        const std::optional<TimeSpan> span = ParseTimeOfDay(r.text);
        EXPECT_EQ(span.has_value(), r.seconds.has_value()) << r.text;
        if (span && r.seconds) {
            EXPECT_EQ(span->ticks(), *r.seconds * TimeSpan::kTicksPerSecond) << r.text;
        }
    }
    struct Shown {
        TimeSpan span;
        const char* text;
    };
    // Hours past 24 turn into a day count before a dot: 26 hours give 1 day and 2 hours, hence
    // "1.02:03:04". A fraction is printed with seven digits, and only when there is one:
    // 15,000,000 ticks are 1.5 seconds.
    const Shown shown[] = {
        {TimeSpan::FromParts(6, 0, 0), "06:00:00"},
        {TimeSpan::FromParts(0, 0, 1), "00:00:01"},
        {TimeSpan::FromParts(0, 0, -1), "-00:00:01"},
        {TimeSpan::FromParts(26, 3, 4), "1.02:03:04"},
        {TimeSpan::FromTicks(15'000'000), "00:00:01.5000000"},
    };
    for (const Shown& s : shown) {
        EXPECT_EQ(FormatTimeSpan(s.span), s.text);
    }
}

} // namespace
} // namespace orbit::test
