// The guest session, the top-10 fetch that follows it, and score submissions at death.

#include "online/OnlineFixture.h"

namespace orbit::test {
namespace {

// Walks through the guest session, the top-10 fetch and score submission by answering the fake
// backend's waiting requests and running frames until the effects show. The session reply is the
// gate: no list is requested before it, and either outcome opens it. Only a successful one stores
// the player id, which is kept as text in the preferences. Row formatting is checked apart from
// the scene, with entries passed straight to the formatter.
TEST_F(OnlineTest, ASuccessfulSessionKeepsThePlayerIdThenFetchesTheTopTen) {
    EXPECT_TRUE(backend().listRequests().empty()) << "the fetch waits for the session";
    backend().answerSession(session(true, 4711));
    fixture.frames(2);
    EXPECT_EQ(logCount("Player was logged in"), 1u);
    EXPECT_EQ(fixture.engine().prefs().getString("PlayerID"), "4711");
    ASSERT_EQ(backend().listRequests().size(), 1u);
    EXPECT_EQ(backend().listRequests()[0].leaderboardId, 9904);
    EXPECT_EQ(backend().listRequests()[0].count, 10);
}

// The failed reply carries id 99 to show that it is ignored: the stored "12" stays, and the board
// is still fetched for a player who could not sign in.
TEST_F(OnlineTest, AFailedSessionKeepsTheOldIdAndStillFetches) {
    fixture.engine().prefs().setString("PlayerID", "12");
    backend().answerSession(session(false, 99, "no network"));
    fixture.frames(2);
    EXPECT_EQ(logCount("Could not start session"), 1u);
    EXPECT_EQ(fixture.engine().prefs().getString("PlayerID"), "12");
    EXPECT_EQ(backend().listRequests().size(), 1u);
}

// Repeats a whole piece, which the string constructor taking a count and one char cannot do for a
// character of several bytes.
std::string repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Control characters are removed before the name is tested for being empty, so "\r\n" with player
// id 8 becomes "2. 8" and not a blank name.
TEST_F(OnlineTest, ColumnsShowRankNameAndScoreLines) {
    struct Case {
        const char* label;
        std::vector<LeaderboardEntry> entries;
        std::string names;
        std::string scores;
    };
    // The limit counts characters, not bytes: 30 two-byte characters are cut to 24, which is 48
    // bytes, and none is split. The bytes c2 85 are the UTF-8 form of one control character, so
    // they must go together.
    const Case cases[] = {
        {"example", {entry(1, "Ann", 120), entry(2, "", 95, 4711)}, "1. Ann\n2. 4711\n", "120\n95\n"},
        {"no name at all", {entry(3, std::nullopt, 7, 5)}, "3. \n", "7\n"},
        {"ties and negatives", {entry(1, "A", -5), entry(1, "B", -5)}, "1. A\n1. B\n", "-5\n-5\n"},
        {"empty board", {}, "", ""},
        {"line breaks and other control characters", {entry(1, "An\nn\t\x7f\xc2\x85", 3)}, "1. Ann\n", "3\n"},
        {"nothing left but controls", {entry(2, "\r\n", 3, 8)}, "2. 8\n", "3\n"},
        {"too long", {entry(1, std::string(30, 'x'), 3)}, "1. " + std::string(24, 'x') + "\n", "3\n"},
        {"too long, two bytes a character",
         {entry(1, repeated("\xc3\xa9", 30), 3)},
         "1. " + repeated("\xc3\xa9", 24) + "\n",
         "3\n"},
    };
    for (const Case& c : cases) {
        const LeaderboardColumns columns = FormatLeaderboard(c.entries);
        EXPECT_EQ(columns.names, c.names) << c.label;
        EXPECT_EQ(columns.scores, c.scores) << c.label;
    }
}

// A failure must not blank the columns, so the texts from the scene are still there after the
// first reply.
TEST_F(OnlineTest, ASuccessfulFetchFillsTheColumnsAndAFailedOneLeavesThem) {
    backend().answerSession(session(true, 1));
    fixture.frames(2);
    ListLeaderboardResponse failed;
    failed.errorText = "timeout";
    backend().answerList(failed);
    fixture.frames(1);
    EXPECT_EQ(logCount("failedtimeout"), 1u);
    EXPECT_EQ(text("Canvas/Names"), "from the scene");

    // A second scene load fetches again; this time it succeeds.
    ASSERT_TRUE(fixture.engine().scenes().loadNow("Online"));
    // The reload creates new components that start a session of their own, so that has to be
    // answered again before a second list request exists.
    fixture.frames(1);
    backend().answerSession(session(true, 1));
    fixture.frames(2);
    ListLeaderboardResponse listed;
    listed.success = true;
    listed.entries = {entry(1, "Ann", 120), entry(2, "", 95, 4711)};
    backend().answerList(listed);
    fixture.frames(1);
    EXPECT_EQ(text("Canvas/Names"), "1. Ann\n2. 4711\n");
    EXPECT_EQ(text("Canvas/Scores"), "120\n95\n");
}

// Nothing merges repeated deaths: two calls give two submissions, even with the same score. The
// member id is empty because no session has been answered in this test.
TEST_F(OnlineTest, EveryDeathSubmitsTheWholeScoreUnderThePlayerId) {
    // The fraction is cut off, not rounded, so 12.9 becomes 12. The frame is needed because the
    // manager takes the score over from the holder during its update.
    points().PointScore = 12.9f;
    fixture.frames(1);
    EXPECT_EQ(manager().score, 12);
    manager().DieButton();
    manager().DieButton();
    ASSERT_EQ(backend().scoresSubmitted().size(), 2u);
    for (const ScoreSubmission& submission : backend().scoresSubmitted()) {
        EXPECT_EQ(submission.leaderboardId, 9904);
        EXPECT_EQ(submission.memberId, "") << "no session has succeeded yet";
        EXPECT_EQ(submission.score, 12);
    }
    SubmitScoreResponse ok;
    ok.success = true;
    SubmitScoreResponse failed;
    failed.errorText = "offline";
    // Two submissions are waiting and each takes one answer, so both outcomes are logged in the
    // same frame.
    backend().answerSubmit(ok);
    backend().answerSubmit(failed);
    fixture.frames(1);
    EXPECT_EQ(logCount("Succesfully uploaded score"), 1u);
    EXPECT_EQ(logCount("Failedoffline"), 1u);
}

} // namespace
} // namespace orbit::test
