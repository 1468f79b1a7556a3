// What the leaderboard screen shows while its top 10 is on the way, when it arrives, when it is empty
// and when the backend cannot be reached, and how the player's own entry is picked out.

#include "online/LeaderboardLook.h"

#include "online/OnlineFixture.h"

namespace orbit::test {
namespace {

// Puts the board, its look and the player manager on one object, so the tests can follow a session
// reply into a list fetch and from there into the status line, the columns and the player's own
// overlay. Most steps go through the fake backend: load, answer the session, answer the list, read
// the texts. The last test needs no scene and calls the line builder directly with entries made by
// hand.
constexpr const char* kLookScene = R"({
  "objects": [
    { "name": "Online", "components": [
        { "type": "LeaderBoard", "PlayerNames": "Canvas/Names", "PlayerScores": "Canvas/Scores" },
        { "type": "LeaderboardLook", "board": "Online", "StatusLine": "Canvas/Status",
          "OwnName": "Canvas/OwnName", "OwnScore": "Canvas/OwnScore" },
        { "type": "PlayerManager", "leaderboard": "Online", "PlayerInputField": "Canvas/Name" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Names", "components": [ { "type": "UiRect" }, { "type": "Text" } ] },
        { "name": "Scores", "components": [ { "type": "UiRect" }, { "type": "Text" } ] },
        { "name": "OwnName", "components": [ { "type": "UiRect" }, { "type": "Text" } ] },
        { "name": "OwnScore", "components": [ { "type": "UiRect" }, { "type": "Text" } ] },
        { "name": "Status", "components": [ { "type": "UiRect" }, { "type": "Text" } ] },
        { "name": "Name", "components": [ { "type": "UiRect" }, { "type": "InputField" } ] } ] }
  ]
})";

class LeaderboardLookTest : public OnlineTest {
protected:
    // Replaces the base class's scene instead of adding to it, so the base SetUp is not called.
    // The one frame lets the guest session be asked for, which signIn() then answers.
    void SetUp() override {
        fixture.load("Look", kLookScene);
        fixture.frames(1);
    }
    /// Signs in as player 4711 and lets the fetch go out.
    void signIn() {
        backend().answerSession(session(true, 4711));
        fixture.frames(2);
    }
    // Needs signIn() first, because the list request goes out only after the session reply. The
    // two frames let the reply be handled and the look catch up before a test reads the texts.
    void answer(ListLeaderboardResponse response) {
        backend().answerList(std::move(response));
        fixture.frames(2);
    }
    static ListLeaderboardResponse listed(std::vector<LeaderboardEntry> entries) {
        ListLeaderboardResponse response;
        response.success = true;
        response.entries = std::move(entries);
        return response;
    }
};

TEST_F(LeaderboardLookTest, LoadingUntilTheAnswerThenTheListOrAClearLine) {
    signIn();
    EXPECT_EQ(text("Canvas/Status"), kLeaderboardLoading) << "the session is in, the list is not yet";

    struct Case {
        const char* label;
        ListLeaderboardResponse response;
        std::string status;
        std::string names;
    };
    // Only the error text is filled in; success keeps its default, which the screen must treat as
    // a backend that cannot be reached.
    ListLeaderboardResponse down;
    down.errorText = "offline";
    const Case cases[] = {
        {"unreachable", down, kLeaderboardUnreachable, ""},
        {"empty board", listed({}), kLeaderboardEmpty, ""},
        {"a list", listed({entry(1, "Ann", 120)}), "", "1. Ann\n"},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once; calling it again reloads the scene, so each
        // case begins with untouched texts and a new session request waiting for signIn().
        SetUp();
        signIn();
        answer(c.response);
        EXPECT_EQ(text("Canvas/Status"), c.status) << c.label;
        EXPECT_EQ(text("Canvas/Names"), c.names) << c.label;
    }
}

TEST_F(LeaderboardLookTest, ThePlayersOwnEntryIsDrawnAgainOverItsLine) {
    signIn();
    // Only the second entry carries the id 4711 that signIn() used. The third has an empty name,
    // so the board shows its player id, "3. 8", in place of one.
    answer(listed({entry(1, "Ann", 120, 5), entry(2, "Me", 95, 4711), entry(3, "", 90, 8)}));
    // Rows of other players become bare line feeds, so the overlay has as many lines as the board
    // and "2. Me" falls exactly on the second one.
    EXPECT_EQ(text("Canvas/OwnName"), "\n2. Me\n\n");
    EXPECT_EQ(text("Canvas/OwnScore"), "\n95\n\n");
    EXPECT_EQ(text("Canvas/Names"), "1. Ann\n2. Me\n3. 8\n") << "the board itself is as the backend gave it";
}

// The id is compared as text with the entry's member id, so an entry can match without any numeric
// player id being set.
TEST(OwnLeaderboardLines, MatchOnlyThePlayersIdAndNeverAnEmptyOne) {
    LeaderboardEntry byMember;
    byMember.rank = 4;
    byMember.score = 30;
    byMember.memberId = "abc";
    byMember.playerName = "Bo";
    // The copy shares rank, score and name with the first entry and differs only in its ids, so a
    // match on anything else would pick out both rows.
    LeaderboardEntry other = byMember;
    other.memberId = "";
    other.playerId = 0;
    EXPECT_EQ(OwnLeaderboardLines({other, byMember}, "abc").names, "\n4. Bo\n");
    // An empty id would equal the empty member id of the first entry, so it has to be ruled out
    // before comparing. Both rows still yield their blank line.
    EXPECT_EQ(OwnLeaderboardLines({other, byMember}, "").names, "\n\n") << "no id, nothing to pick out";
    EXPECT_EQ(OwnLeaderboardLines({}, "abc").names, "");
}

} // namespace
} // namespace orbit::test
