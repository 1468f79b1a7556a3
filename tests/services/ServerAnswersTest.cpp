// Reading the game server's answers with no server in between: what each answer must hold, and a table of
// garbage (wrong types, missing fields, numbers of every size, deep nesting, bytes that are not UTF-8) that
// must fail with a text saying what is missing, never throw and never read as something else.

#include "services/ServerAnswers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

// Hands literal bodies to the answer readers and checks what they make of them. Each reader
// returns a Result that holds either the parsed answer or an error text, while readServerError
// returns an optional that is empty when the body carries no error object. The first tests pin
// what is required, optional or ignored in good answers, and the garbage table pins the exact
// error for each bad one. The helper nested builds balanced brackets, so nested(3) is "[[[]]]",
// which is valid JSON at whatever depth is asked for.
std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(ServerAnswers, WellFormedAnswersReadInFull) {
    // Only "player_id" and "token" are required; a field the reader does not know, such as
    // "extra", is passed over.
    const Result<SessionAnswer> session =
        readSessionAnswer(R"({"player_id": 7, "token": "t0k", "public_uid": "p7", "extra": [1, 2]})");
    ASSERT_TRUE(session) << session.error();
    EXPECT_EQ(session.value().playerId, 7);
    EXPECT_EQ(session.value().token, "t0k");
    EXPECT_EQ(session.value().publicUid, "p7");
    EXPECT_EQ(readSessionAnswer(R"({"player_id": 7, "token": "t"})").value().publicUid, "")
        << "the public id is optional";
    EXPECT_EQ(readSessionAnswer(R"({"player_id": 7, "token": "t", "name": "Ann"})").value().name, "Ann");
    EXPECT_EQ(readSessionAnswer(R"({"player_id": 7, "token": "t", "name": null})").value().name, "")
        << "a guest who chose no name";

    EXPECT_EQ(readPlayerNameAnswer(R"({"name": "Ann\nBo"})").value(), "Ann\nBo")
        << "the name arrives as the server holds it; the board cleans it for showing";

    // The score is the largest 32-bit value and must arrive unchanged. The member id is a string
    // here; the same id as a bare number is refused in the garbage table.
    const Result<SubmitScoreResponse> submitted =
        readSubmitScoreAnswer(R"({"member_id": "7", "score": 2147483647, "rank": -3})");
    ASSERT_TRUE(submitted) << submitted.error();
    EXPECT_TRUE(submitted.value().success);
    EXPECT_EQ(submitted.value().score, 2147483647);
    EXPECT_EQ(submitted.value().rank, -3) << "ranks are taken as the server gives them";

    // A rank or score of 0 is a real value, not a missing one. The body has no success field, so
    // the reader sets it after a good read.
    const Result<OwnRankResponse> mine = readOwnRankAnswer(R"({"rank": 0, "score": 0})");
    ASSERT_TRUE(mine) << mine.error();
    EXPECT_TRUE(mine.value().success);
    EXPECT_EQ(mine.value().rank, 0);
}

TEST(ServerAnswers, LeaderboardEntriesKeepTheServersOrderNamesAndRanksUpToTheRequestedCount) {
    // With a count of 3, reading must stop before the last element: a bare string is no entry, and
    // reaching it would fail the whole list.
    const std::string body = R"({"entries": [
        {"rank": 2, "score": 95, "player_id": 4711, "name": ""},
        {"rank": 2, "score": 95, "player_id": 12, "member_id": "m12", "name": null},
        {"rank": -1, "score": -5, "player_id": 3, "name": "Ann"},
        {"rank": 9, "score": 1, "player_id": 4, "name": "surplus"},
        "not even an entry"]})";
    const Result<ListLeaderboardResponse> listed = readLeaderboardAnswer(body, 3);
    ASSERT_TRUE(listed) << listed.error();
    EXPECT_TRUE(listed.value().success);
    const std::vector<LeaderboardEntry>& entries = listed.value().entries;
    ASSERT_EQ(entries.size(), 3u) << "the server's surplus beyond the count asked for is dropped unread";
    EXPECT_EQ(entries[0].playerName, std::optional<std::string>(""));
    EXPECT_EQ(entries[0].memberId, "4711") << "with no member id the player id stands in";
    EXPECT_EQ(entries[1].rank, 2) << "ties stay as given";
    EXPECT_EQ(entries[1].memberId, "m12");
    EXPECT_FALSE(entries[1].playerName.has_value()) << "a null name is no name, not an empty one";
    EXPECT_EQ(entries[2].rank, -1);
    EXPECT_EQ(entries[2].score, -5);

    // Zero and negative counts give an empty list, not an error; a negative count turned into an
    // unsigned size would become huge and reach the bad last element. The lowest value is written
    // as a subtraction because 2147483648 does not fit an int, and the list needs elements of one
    // type.
    for (const std::int32_t count : {0, -1, -2147483647 - 1}) {
        const Result<ListLeaderboardResponse> none = readLeaderboardAnswer(body, count);
        ASSERT_TRUE(none) << count;
        EXPECT_TRUE(none.value().entries.empty()) << count;
    }
    EXPECT_EQ(readLeaderboardAnswer(R"({"entries": []})", 10).value().entries.size(), 0u);
}

// The same kind of damage gives a different text by reader: bytes that are not UTF-8 make a
// session "not a JSON object", but a name answer then lacks its "name" and a leaderboard its
// "entries" list.
TEST(ServerAnswers, GarbageFailsWithWhatIsMissing) {
    enum Reader { Session, Name, Submit, List, OwnRank };
    struct Case {
        Reader reader;
        std::string body;
        const char* error;
    };
    // 200,000 levels would exhaust the stack of a parser that recurses once per level. This body
    // is a valid object with an "entries" list, so it has to get through parsing and fail only at
    // its first entry, which is a list.
    const std::string veryDeep = "{\"entries\": " + nested(200'000) + "}";
    // The large numbers catch narrowing. 2147483648 is one more than a 32-bit id can hold,
    // 18446744073709551615 would turn into -1 as a signed 64-bit value, and 18446744073709551617
    // is 2^64 + 1, which would wrap to 1 and pass for a real player. 1e400 is beyond a double, so
    // the whole body is rejected instead of the field.
    const Case cases[] = {
        {Session, "", "not a JSON object"},
        {Session, "<html>maintenance</html>", "not a JSON object"},
        {Session, "[1, 2]", "not a JSON object"},
        {Session, "\"player_id\"", "not a JSON object"},
        {Session, R"({"player_id": 7, "token": "t")", "not a JSON object"},
        {Session, nested(200'000), "not a JSON object"},
        {Session, R"({"player_id": "7", "token": "t"})", "no positive \"player_id\""},
        {Session, R"({"player_id": 7.5, "token": "t"})", "no positive \"player_id\""},
        {Session, R"({"player_id": 0, "token": "t"})", "no positive \"player_id\""},
        {Session, R"({"player_id": -7, "token": "t"})", "no positive \"player_id\""},
        {Session, R"({"player_id": 2147483648, "token": "t"})", "no positive \"player_id\""},
        {Session, R"({"player_id": 18446744073709551615, "token": "t"})", "no positive \"player_id\""},
        {Session, R"({"player_id": 18446744073709551617, "token": "t"})", "no positive \"player_id\""},
        {Session, R"({"player_id": 1e400, "token": "t"})", "not a JSON object"},
        {Session, R"({"player_id": 7})", "no \"token\""},
        {Session, R"({"player_id": 7, "token": ""})", "no \"token\""},
        {Session, R"({"player_id": 7, "token": 5})", "no \"token\""},
        {Session, R"({"player_id": 7, "token": {"a": "b"}})", "no \"token\""},
        {Session, "{\"player_id\": 7, \"token\": \"t\xff\"}", "not a JSON object"},
        {Name, R"({"name": 5})", "no \"name\""},
        {Name, R"({"name": null})", "no \"name\""},
        {Name, "{\"name\": \"\xc0\xaf\"}", "no \"name\""},
        {Name, R"({"name": "\ud800"})", "no \"name\""},
        {Submit, "null", "not a JSON object"},
        {Submit, R"({"member_id": 7, "score": 1, "rank": 1})",
         "\"member_id\", \"score\" and \"rank\" expected"},
        {Submit, R"({"member_id": "7", "score": -2147483649, "rank": 1})",
         "\"member_id\", \"score\" and \"rank\" expected"},
        {Submit, R"({"member_id": "7", "score": 1})", "\"member_id\", \"score\" and \"rank\" expected"},
        {Submit, R"({"member_id": "7", "score": 1, "rank": true})",
         "\"member_id\", \"score\" and \"rank\" expected"},
        {List, R"({"entries": {"rank": 1}})", "no \"entries\" list"},
        {List, R"({"entries": null})", "no \"entries\" list"},
        {List, R"({"Entries": []})", "no \"entries\" list"},
        {List, veryDeep, "an entry lacks \"rank\", \"score\" or \"player_id\""},
        {List, R"({"entries": [[1, 2, 3]]})", "an entry lacks \"rank\", \"score\" or \"player_id\""},
        {List, R"({"entries": [{"rank": 1, "score": 1}]})",
         "an entry lacks \"rank\", \"score\" or \"player_id\""},
        {List, R"({"entries": [{"rank": "1", "score": 1, "player_id": 1}]})",
         "an entry lacks \"rank\", \"score\" or \"player_id\""},
        {List, R"({"entries": [{"rank": 1, "score": 1e10, "player_id": 1}]})",
         "an entry lacks \"rank\", \"score\" or \"player_id\""},
        {List, R"({"entries": [{"rank": 9223372036854775808, "score": 1, "player_id": 1}]})",
         "an entry lacks \"rank\", \"score\" or \"player_id\""},
        {List, "{\"entries\": [{\"rank\": 1, \"score\": 1, \"player_id\": 1, \"name\": \"Ann\xe9\"}]}",
         "no \"entries\" list"},
        {OwnRank, R"({"rank": 1})", "\"rank\" and \"score\" expected"},
        {OwnRank, R"({"rank": 1, "score": -9223372036854775809})", "\"rank\" and \"score\" expected"},
        {OwnRank, R"({"rank": 1, "score": "lots"})", "\"rank\" and \"score\" expected"},
    };
    for (const Case& c : cases) {
        // The deepest bodies run to 400,000 characters, so only the start goes into a failure's
        // output.
        SCOPED_TRACE(c.body.substr(0, 120));
        // A body that is wrongly accepted yields a "read as ..." text, which matches no expected
        // error and shows in the failure what was read.
        const auto errorOf = [&]() -> std::string {
            switch (c.reader) {
            case Session: {
                const auto read = readSessionAnswer(c.body);
                return read ? "read as player " + std::to_string(read.value().playerId) : read.error();
            }
            case Name: {
                const auto read = readPlayerNameAnswer(c.body);
                return read ? "read as " + read.value() : read.error();
            }
            case Submit: {
                const auto read = readSubmitScoreAnswer(c.body);
                return read ? "read as score " + std::to_string(read.value().score) : read.error();
            }
            case List: {
                // Ten is more than the entries in any case, so a bad entry cannot be skipped as
                // surplus.
                const auto read = readLeaderboardAnswer(c.body, 10);
                return read ? "read as a list" : read.error();
            }
            case OwnRank: {
                const auto read = readOwnRankAnswer(c.body);
                return read ? "read as rank " + std::to_string(read.value().rank) : read.error();
            }
            }
            return "no reader";
        };
        EXPECT_EQ(errorOf(), c.error);
    }
}

TEST(ServerAnswers, ARefusalsErrorObjectGivesItsCodeAndMessageAndNothingElseCounts) {
    const std::optional<ServerError> expired =
        readServerError(R"({"error": {"code": "session_expired", "message": "start anew"}})");
    ASSERT_TRUE(expired);
    EXPECT_EQ(expired->code, "session_expired");
    EXPECT_EQ(expired->message, "start anew");

    // An "error" object is enough for a result; each field of the wrong type, here a number and a
    // list, is left empty by itself.
    const std::optional<ServerError> partly =
        readServerError(R"({"error": {"code": 401, "message": ["x"]}})");
    ASSERT_TRUE(partly);
    EXPECT_EQ(partly->code, "");
    EXPECT_EQ(partly->message, "");

    // None of these has an "error" object at the top level, so callers get no ServerError instead
    // of an empty one.
    for (const std::string body :
         {"", "<html>bad gateway</html>", R"({"error": "nope"})", R"({"error": null})",
          R"([{"error": {"code": "x"}}])", "{\"error\": {\"code\": \"\xff\"}}"}) {
        EXPECT_FALSE(readServerError(body)) << body;
    }
}

} // namespace
} // namespace orbit::test
