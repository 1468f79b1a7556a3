// The server over real HTTP on loopback: a table of requests and the answers they must get, on both
// storages, and the transport's own limits.

#include "LiveServer.h"
#include "StorageKinds.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <regex>

namespace orbit::test {
namespace {

using nlohmann::json;

/// True when every member of `expected` is in `actual` with the same value (objects compared so,
/// recursively; anything else exactly).
bool containsJson(const json& actual, const json& expected) {
    // Arrays take this branch too, so they must match in full: an entry of a top list with one
    // member more than expected fails, while the same extra member beside `entries` is let
    // through.
    if (!expected.is_object()) {
        return actual == expected;
    }
    // An expected `{}` therefore matches any object, but neither null nor an array.
    if (!actual.is_object()) {
        return false;
    }
    // Walks the expected members only, so members that `actual` has beyond them are ignored.
    for (const auto& [key, value] : expected.items()) {
        // `contains` has to come first: the const `operator[]` must not be used with a key that is
        // absent. It also keeps a missing member apart from one that is null, so `{"name":null}`
        // is not met by `{}`.
        if (!actual.contains(key) || !containsJson(actual[key], value)) {
            return false;
        }
    }
    return true;
}

// Replaces each occurrence from left to right. The search goes on behind the text just inserted,
// so a `to` that contains `from` is not expanded again. `from` must not be empty, since an empty
// text is found at every position.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Whose session token a row sends. The three players have sessions opened before the table runs;
// `Stranger` sends a token that no session was given, and `Nobody` stands for a request without a
// session.
enum class Who { Nobody, Ann, Bob, Carl, Stranger };

// One request and its answer. Placeholders such as `$ann` are filled in within `body` and
// `expected` only; `path` goes out exactly as written.
struct Row {
    // Shown with each failure of the row, so it should tell the row from its neighbours.
    const char* what;
    const char* method;
    std::string path;
    Who who;
    std::string body;
    int status;
    std::string
        expected; ///< an error code, or JSON the answer must contain, or the exact text of a text answer
};

// Runs each of its tests once per storage. Every test gets its own server, so sessions and rate
// limits held by the server do not carry over from one test to the next.
class ApiTest : public BothStoragesTest {
protected:
    // The base class goes first because the server is built on the storage it provides. A skip
    // inside the base's `SetUp` only returns from that function, so it has to be asked for here
    // before the storage is touched.
    void SetUp() override {
        BothStoragesTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        server::ApiSettings settings;
        // The expiry test counts on this hour, and the clock rows count on it being far shorter
        // than the jump to their fixed date.
        settings.sessionSeconds = 3600;
        // Without this the `/test/clock` rows would get `not_found`.
        settings.allowTestClock = true;
        // The second number is how many submissions a player can make at once. Ann's rows alone
        // send about a dozen, so 50 keeps the rate limit out of this table.
        settings.submissions = {0.001, 50};
        server_ = std::make_unique<LiveServer>(storage(), settings);
    }

    // Stays null when the test is skipped. Being a member of the derived class, it is destroyed
    // before the base class's own members.
    std::unique_ptr<LiveServer> server_;
};

// Sends the whole table to one server, in order. Each row starts from the state the rows before it
// left behind, so moving, adding or removing a row can change the ranks and names expected further
// down.
TEST_P(ApiTest, RequestsGetTheirAnswers) {
    // These sessions are opened before the first row, as the ids fill the placeholders and the
    // tokens serve all later rows, including those after the clock was moved.
    const auto [annId, annToken] = server_->session("device-of-ann");
    const auto [bobId, bobToken] = server_->session("device-of-bob");
    const auto [carlId, carlToken] = server_->session("device-of-carl");
    // One character over the limit of 24.
    const std::string longName(25, 'x');
    // 24 two-byte characters: the limit counts characters, not bytes.
    std::string wideName;
    // Comes to 48 bytes, so a limit counted in bytes would refuse this name.
    for (int i = 0; i < 24; ++i) {
        // The letter is in its composed form already. The server's composing leaves it unchanged,
        // and the row can expect the very same text back.
        wideName += "\xc3\x85";
    }
    // An unquoted `$ann` becomes a number, as in `player_id`; a quoted one becomes text, as in
    // `member_id`. The ranks follow from the order: Ann's 42 is first until Bob's 50 arrives, then
    // Carl's later 42 lands behind Ann's as third. Bob's 1000000000 has to come after the top
    // lists, which expect his 50. The name rows must precede those lists. The clock rows expire
    // the sessions and finally restore the real time, which makes Ann's old token valid again.
    const std::vector<Row> rows = {
        // sessions
        {"device id too short", "POST", "/v1/session", Who::Nobody, R"({"device_id":"123456789"})", 400,
         "invalid_field"},
        {"device id too long", "POST", "/v1/session", Who::Nobody,
         json{{"device_id", std::string(129, 'd')}}.dump(), 400, "invalid_field"},
        {"device id of 10 bytes", "POST", "/v1/session", Who::Nobody, R"({"device_id":"1234567890"})", 400,
         "invalid_field"},
        {"31 hex digits", "POST", "/v1/session", Who::Nobody,
         R"({"device_id":"0123456789abcdef0123456789abcde"})", 400, "invalid_field"},
        {"capital hex digits", "POST", "/v1/session", Who::Nobody,
         R"({"device_id":"0123456789ABCDEF0123456789ABCDEF"})", 400, "invalid_field"},
        {"not hex", "POST", "/v1/session", Who::Nobody, R"({"device_id":"0123456789abcdefghij0123456789ab"})",
         400, "invalid_field"},
        {"guessable: one digit", "POST", "/v1/session", Who::Nobody,
         R"({"device_id":"00000000000000000000000000000000"})", 400, "invalid_field"},
        {"guessable: a short pattern", "POST", "/v1/session", Who::Nobody,
         R"({"device_id":"abcdeabcdeabcdeabcdeabcdeabcdeab"})", 400, "invalid_field"},
        {"129 hex digits", "POST", "/v1/session", Who::Nobody,
         json{{"device_id", "0123456789abcdef" + std::string(113, 'a')}}.dump(), 400, "invalid_field"},
        {"the game's form: 32 lowercase hex digits", "POST", "/v1/session", Who::Nobody,
         R"({"device_id":"3fa2c91b0d7e4a5f8c6b1e2d9a0f4c7b"})", 200, R"({"name":null})"},
        {"128 hex digits", "POST", "/v1/session", Who::Nobody,
         json{{"device_id", "0123456789abcdef" + std::string(112, 'a')}}.dump(), 200, R"({"name":null})"},
        {"same device, same player", "POST", "/v1/session", Who::Nobody, R"({"device_id":"device-of-ann"})",
         200, R"({"player_id":$ann})"},
        {"device id not text", "POST", "/v1/session", Who::Nobody, R"({"device_id":1234567890})", 400,
         "invalid_field"},
        {"no device id", "POST", "/v1/session", Who::Nobody, R"({})", 400, "missing_field"},
        {"body not JSON", "POST", "/v1/session", Who::Nobody, "device_id=1234567890", 400, "invalid_json"},
        {"body not an object", "POST", "/v1/session", Who::Nobody, R"(["1234567890"])", 400, "invalid_json"},
        // names
        {"name without session", "POST", "/v1/player/name", Who::Nobody, R"({"name":"Ann"})", 401,
         "missing_session"},
        {"name with unknown token", "POST", "/v1/player/name", Who::Stranger, R"({"name":"Ann"})", 401,
         "invalid_session"},
        {"name accepted", "POST", "/v1/player/name", Who::Ann, R"({"name":"Ann"})", 200, R"({"name":"Ann"})"},
        {"banned written form", "POST", "/v1/player/name", Who::Bob, R"({"name":"HiTlEr"})", 422,
         "name_banned"},
        {"banned look-alike form", "POST", "/v1/player/name", Who::Bob, R"({"name":"c0ck"})", 422,
         "name_banned"},
        {"another case of a banned name", "POST", "/v1/player/name", Who::Bob, R"({"name":"hitleR"})", 422,
         "name_banned"},
        {"decomposed name is held composed", "POST", "/v1/player/name", Who::Bob, R"({"name":"Zoe\u0308"})",
         200, R"({"name":"Zo\u00eb"})"},
        {"empty name", "POST", "/v1/player/name", Who::Bob, R"({"name":""})", 422, "name_invalid"},
        {"only spaces", "POST", "/v1/player/name", Who::Bob, R"({"name":"   "})", 422, "name_invalid"},
        {"name too long", "POST", "/v1/player/name", Who::Bob, json{{"name", longName}}.dump(), 422,
         "name_invalid"},
        {"line break in name", "POST", "/v1/player/name", Who::Bob, R"({"name":"Bo\nb"})", 422,
         "name_invalid"},
        {"24 wide characters", "POST", "/v1/player/name", Who::Carl, json{{"name", wideName}}.dump(), 200,
         json{{"name", wideName}}.dump()},
        {"name not text", "POST", "/v1/player/name", Who::Bob, R"({"name":5})", 400, "invalid_field"},
        {"bob's name", "POST", "/v1/player/name", Who::Bob, R"({"name":"Bob"})", 200, R"({"name":"Bob"})"},
        // submissions
        {"first score", "POST", "/v1/leaderboards/9904/scores", Who::Ann, R"({"score":42,"member_id":""})",
         200, R"({"member_id":"$ann","score":42,"rank":1})"},
        {"lower score keeps the best", "POST", "/v1/leaderboards/9904/scores", Who::Ann,
         R"({"score":40,"member_id":"$ann"})", 200, R"({"member_id":"$ann","score":42,"rank":1})"},
        {"another member's id", "POST", "/v1/leaderboards/9904/scores", Who::Ann,
         R"({"score":99,"member_id":"$bob"})", 403, "member_not_allowed"},
        {"negative score", "POST", "/v1/leaderboards/9904/scores", Who::Ann, R"({"score":-1,"member_id":""})",
         422, "score_out_of_range"},
        {"absurd score", "POST", "/v1/leaderboards/9904/scores", Who::Ann,
         R"({"score":1000000001,"member_id":""})", 422, "score_out_of_range"},
        {"beyond 64 bits", "POST", "/v1/leaderboards/9904/scores", Who::Ann,
         R"({"score":99999999999999999999,"member_id":""})", 400, "invalid_field"},
        {"fractional score", "POST", "/v1/leaderboards/9904/scores", Who::Ann,
         R"({"score":1.5,"member_id":""})", 400, "invalid_field"},
        {"score as text", "POST", "/v1/leaderboards/9904/scores", Who::Ann,
         R"({"score":"50","member_id":""})", 400, "invalid_field"},
        {"no score", "POST", "/v1/leaderboards/9904/scores", Who::Ann, R"({"member_id":""})", 400,
         "missing_field"},
        {"submission without session", "POST", "/v1/leaderboards/9904/scores", Who::Nobody,
         R"({"score":5,"member_id":""})", 401, "missing_session"},
        {"unknown leaderboard", "POST", "/v1/leaderboards/1234/scores", Who::Ann,
         R"({"score":5,"member_id":""})", 404, "unknown_leaderboard"},
        {"leaderboard not a number", "POST", "/v1/leaderboards/main/scores", Who::Ann,
         R"({"score":5,"member_id":""})", 404, "unknown_leaderboard"},
        {"bob goes first", "POST", "/v1/leaderboards/9904/scores", Who::Bob,
         R"({"score":50,"member_id":"$bob"})", 200, R"({"score":50,"rank":1})"},
        {"carl ties with ann", "POST", "/v1/leaderboards/9904/scores", Who::Carl,
         R"({"score":42,"member_id":""})", 200, R"({"score":42,"rank":3})"},
        // lists and own rank
        {"top three", "GET", "/v1/leaderboards/9904/top?count=3", Who::Nobody, "", 200,
         R"({"entries":[{"rank":1,"player_id":$bob,"member_id":"$bob","name":"Bob","score":50},
                        {"rank":2,"player_id":$ann,"member_id":"$ann","name":"Ann","score":42},
                        {"rank":3,"player_id":$carl,"member_id":"$carl","name":")" +
             wideName + R"(","score":42}]})"},
        {"top one", "GET", "/v1/leaderboards/9904/top?count=1", Who::Nobody, "", 200,
         R"({"entries":[{"rank":1,"player_id":$bob,"member_id":"$bob","name":"Bob","score":50}]})"},
        {"count too small", "GET", "/v1/leaderboards/9904/top?count=0", Who::Nobody, "", 400,
         "invalid_field"},
        {"count too large", "GET", "/v1/leaderboards/9904/top?count=101", Who::Nobody, "", 400,
         "invalid_field"},
        {"count not a number", "GET", "/v1/leaderboards/9904/top?count=ten", Who::Nobody, "", 400,
         "invalid_field"},
        {"top of unknown board", "GET", "/v1/leaderboards/9905/top?count=10", Who::Nobody, "", 404,
         "unknown_leaderboard"},
        {"own rank", "GET", "/v1/leaderboards/9904/me", Who::Ann, "", 200, R"({"rank":2,"score":42})"},
        {"own rank without a score", "GET", "/v1/leaderboards/9904/me", Who::Stranger, "", 401,
         "invalid_session"},
        {"own rank needs a session", "GET", "/v1/leaderboards/9904/me", Who::Nobody, "", 401,
         "missing_session"},
        {"the largest score", "POST", "/v1/leaderboards/9904/scores", Who::Bob,
         R"({"score":1000000000,"member_id":""})", 200, R"({"score":1000000000,"rank":1})"},
        // routes and methods
        {"unknown route", "GET", "/v1/players", Who::Nobody, "", 404, "not_found"},
        {"wrong method", "GET", "/v1/session", Who::Nobody, "", 405, "method_not_allowed"},
        {"wrong method on a board", "DELETE", "/v1/leaderboards/9904/scores", Who::Ann, "", 405,
         "method_not_allowed"},
        {"health", "GET", "/health", Who::Nobody, "", 200, R"({"status":"ok","storage":"$storage"})"},
        // the test clock, and session expiry by it
        {"clock not readable", "POST", "/test/clock", Who::Nobody, R"({"time":"2031-02-30/00:00:00"})", 400,
         "invalid_field"},
        {"clock fixed", "POST", "/test/clock", Who::Nobody, R"({"time":"2031-02-03/04:05:06"})", 200,
         R"({"time":"2031-02-03/04:05:06"})"},
        {"server time", "GET", "/Time.php", Who::Nobody, "", 200, "2031-02-03/04:05:06"},
        {"session expired", "GET", "/v1/leaderboards/9904/me", Who::Ann, "", 401, "session_expired"},
        {"submission expired", "POST", "/v1/leaderboards/9904/scores", Who::Ann,
         R"({"score":80,"member_id":""})", 401, "session_expired"},
        {"a new session, the same player", "POST", "/v1/session", Who::Nobody,
         R"({"device_id":"device-of-ann"})", 200, R"({"player_id":$ann,"name":"Ann"})"},
        {"real clock again", "POST", "/test/clock", Who::Nobody, R"({"time":null})", 200, R"({"time":null})"},
        {"the old session lives again", "GET", "/v1/leaderboards/9904/me", Who::Ann, "", 200,
         R"({"rank":2,"score":42})"},
    };
    // Init-captures: clang 14 cannot capture structured bindings directly.
    const auto substitute = [&, ann = annId, bob = bobId, carl = carlId](const std::string& text) {
        // None of the placeholders is the beginning of another, so the order of these replacements
        // does not matter.
        std::string out = replaceAll(text, "$ann", std::to_string(ann));
        out = replaceAll(out, "$bob", std::to_string(bob));
        out = replaceAll(out, "$carl", std::to_string(carl));
        // Only the health row uses this; it is the one answer that differs between the two
        // storages.
        out = replaceAll(out, "$storage", subject_->storage().kind());
        // Readable device names stand for well-made ids.
        std::smatch device;
        // The delimiter `re` is needed because the pattern itself contains `)"`, which would end a
        // plain raw string. The key `"device_id"` does not match, as it has an underscore where
        // the pattern wants a hyphen.
        static const std::regex readable(R"re("(device-[a-z-]+)")re");
        // Replaces one quoted name per round and searches again from the start. It ends because a
        // well-made id no longer matches the pattern.
        while (std::regex_search(out, device, readable)) {
            // The match points into `out`. That holds here because the whole right side is built
            // as a new string before `out` is overwritten. The quotes are part of the match and
            // have to be put back.
            out = device.prefix().str() + '"' + deviceId(device[1].str()) + '"' + device.suffix().str();
        }
        return out;
    };
    // Without a `default` label, a compiler can warn when a new `Who` is added but not handled
    // here.
    const auto tokenOf = [&, ann = annToken, bob = bobToken, carl = carlToken](Who who) -> std::string {
        switch (who) {
        case Who::Ann:
            return ann;
        case Who::Bob:
            return bob;
        case Who::Carl:
            return carl;
        case Who::Stranger:
            // Looks like a token but belongs to no session, so the answer must be
            // `invalid_session` and not `missing_session`.
            return std::string(64, 'f');
        case Who::Nobody:
            break;
        }
        return {};
    };
    // The checks in this loop do not stop the test, so one run reports all failing rows. When
    // several fail, begin with the first, since later rows may fail only because of it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const HttpAnswer answer =
            server_->request(row.method, row.path, substitute(row.body), tokenOf(row.who));
        EXPECT_EQ(answer.status, row.status) << answer.body;
        const std::string expected = substitute(row.expected);
        // Asked first because the server time is plain text: parsing it as JSON, as the last
        // branch does, would throw.
        if (answer.contentType.starts_with("text/plain")) {
            EXPECT_EQ(answer.body, expected);
        } else if (row.status >= 400) {
            // For a refusal, `expected` is the bare error code and not JSON.
            EXPECT_EQ(answer.errorCode(), expected) << answer.body;
            // The wording of the message is left open, but every refusal has to carry one.
            EXPECT_FALSE(answer.json()["error"]["message"].get<std::string>().empty());
        } else {
            // Only the named members are compared, so a session row can check `player_id` without
            // knowing the token or the expiry.
            EXPECT_TRUE(containsJson(answer.json(), json::parse(expected)))
                << answer.body << "\nmust hold " << expected;
        }
    }
}

// Covers what the table cannot state in advance: the token, the expiry and the public id of a new
// session.
TEST_P(ApiTest, ASessionAnswersItsTokenAndExpiry) {
    // The clock is fixed before the session is opened, so the expiry can be checked to the second.
    server_->clock().fix(2'000'000'000);
    const HttpAnswer answer = server_->request("POST", "/v1/session", sessionBody("device-of-dora"));
    ASSERT_EQ(answer.status, 200);
    const json body = answer.json();
    EXPECT_GT(body["player_id"].get<std::int32_t>(), 0);
    // 2000003600: the fixed time plus `sessionSeconds` from `SetUp`.
    EXPECT_EQ(body["expires_at"], 2'000'000'000 + 3600);
    EXPECT_FALSE(body["public_uid"].get<std::string>().empty());
    const std::string token = body["token"].get<std::string>();
    EXPECT_GE(token.size(), 32u);
    // Opening a session again for the same device must find the same player but hand out a
    // different token.
    const auto [sameId, otherToken] = server_->session("device-of-dora");
    EXPECT_EQ(sameId, body["player_id"].get<std::int32_t>());
    EXPECT_NE(otherToken, token);
}

// Runs every `TEST_P` of `ApiTest` once for each value listed, with `storageName` supplying the
// suffix of the test names.
INSTANTIATE_TEST_SUITE_P(BothStorages, ApiTest, ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres),
                         storageName);

// Each test here starts its own server, because the limits under test differ. One storage is
// enough, as these tests are about limits, the clock route and the log rather than stored data.
class ApiLimitsTest : public ::testing::Test {
protected:
    server::ApiSettings settings() const {
        server::ApiSettings api;
        // A bucket of three that refills too slowly to matter during a test. The test clock is
        // left at its default, which `TheTestClockIsOnlyThereWhenAllowed` relies on.
        api.submissions = {0.001, 3};
        return api;
    }
    // The servers are local to the test bodies and use this storage, so it has to live in the
    // fixture to outlast them.
    StorageUnderTest subject_{StorageKind::Sqlite};
};

TEST_F(ApiLimitsTest, SubmissionsAreLimitedPerPlayerWhateverTheToken) {
    LiveServer server(subject_.storage(), settings());
    const auto [annId, annToken] = server.session("device-of-ann");
    const auto [bobId, bobToken] = server.session("device-of-bob");
    // An empty `member_id` stands for the player of the session, so the same body serves both Ann
    // and Bob.
    const std::string submission = R"({"score":7,"member_id":""})";
    // The second and third submission do not improve on the first, yet they use up the bucket all
    // the same.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(server.request("POST", "/v1/leaderboards/9904/scores", submission, annToken).status, 200);
    }
    const HttpAnswer limited = server.request("POST", "/v1/leaderboards/9904/scores", submission, annToken);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.errorCode(), "rate_limited");
    // A fresh session is the same player with the same empty bucket.
    const auto [sameAnn, freshToken] = server.session("device-of-ann");
    // Makes sure the next refusal is about the same player, not about a new one.
    EXPECT_EQ(sameAnn, annId);
    EXPECT_EQ(server.request("POST", "/v1/leaderboards/9904/scores", submission, freshToken).status, 429);
    // Bob's requests come from the same machine, so his success shows that the bucket belongs to
    // the player and not to the address.
    EXPECT_EQ(server.request("POST", "/v1/leaderboards/9904/scores", submission, bobToken).status, 200);
}

// Gives each kind of request a small bucket of its own and empties them one after the other.
// Emptying one must not close the next: names are still accepted after sessions are refused, and
// rank reads after names are refused.
TEST_F(ApiLimitsTest, SessionsNamesAndRankReadsHaveTheirOwnLimits) {
    server::ApiSettings api = settings();
    // Four per address against two per device lets the test reach the device's limit first and the
    // address's limit later.
    api.sessionsPerAddress = {1e-6, 4};
    api.sessionsPerDevice = {1e-6, 2};
    api.nameChanges = {1e-6, 2};
    api.rankReads = {1e-6, 3};
    LiveServer server(subject_.storage(), api);
    const auto [annId, annToken] = server.session("device-of-ann");
    server.session("device-of-ann");
    // Ann's third session is within the address's four, so only the limit per device can refuse
    // it.
    const HttpAnswer thirdForTheDevice = server.request("POST", "/v1/session", sessionBody("device-of-ann"));
    EXPECT_EQ(thirdForTheDevice.status, 429);
    EXPECT_EQ(thirdForTheDevice.errorCode(), "rate_limited");
    // The refused session still counted for the address: one more device gets in, then none.
    server.session("device-of-bob");
    // Carl's device has not been used before, so this refusal comes from the address: two sessions
    // for Ann, her refused third and Bob's make four.
    EXPECT_EQ(server.request("POST", "/v1/session", sessionBody("device-of-carl")).status, 429);

    // Refused names do not count; names that would be held do.
    EXPECT_EQ(server.request("POST", "/v1/player/name", R"({"name":"hitler"})", annToken).status, 422);
    // The bucket holds two: the banned name took nothing, Ann and Anna use it up, and Annie is
    // refused.
    EXPECT_EQ(server.request("POST", "/v1/player/name", R"({"name":"Ann"})", annToken).status, 200);
    EXPECT_EQ(server.request("POST", "/v1/player/name", R"({"name":"Anna"})", annToken).status, 200);
    EXPECT_EQ(server.request("POST", "/v1/player/name", R"({"name":"Annie"})", annToken).errorCode(),
              "rate_limited");

    // Ann has sent no score in this test, and asking for her rank is still answered with 200.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(server.request("GET", "/v1/leaderboards/9904/me", "", annToken).status, 200);
    }
    EXPECT_EQ(server.request("GET", "/v1/leaderboards/9904/me", "", annToken).errorCode(), "rate_limited");
    // Top lists name no player and stay open.
    EXPECT_EQ(server.request("GET", "/v1/leaderboards/9904/top", "", annToken).status, 200);
}

// The limit is lowered to 1024 bytes so that a modest body is enough to pass it.
TEST_F(ApiLimitsTest, LargeBodiesAreRefusedBeforeTheyAreRead) {
    server::HttpSettings http;
    http.maxBodyBytes = 1024;
    LiveServer server(subject_.storage(), settings(), http);
    // Valid JSON with a well-made device id, a little over 2000 bytes long. Its size is the reason
    // for the refusal, not its content.
    const std::string padded = R"({"device_id":")" + deviceId("device-of-ann") + R"(","padding":")" +
                               std::string(2000, 'p') + R"("})";
    const HttpAnswer refused = server.request("POST", "/v1/session", padded);
    EXPECT_EQ(refused.status, 413);
    EXPECT_EQ(refused.errorCode(), "body_too_large");
    // The same device gets in with a small body, so the refusal has not kept the server from
    // answering further requests.
    EXPECT_EQ(server.request("POST", "/v1/session", sessionBody("device-of-ann")).status, 200);
}

TEST_F(ApiLimitsTest, TheTestClockIsOnlyThereWhenAllowed) {
    LiveServer server(subject_.storage(), settings());
    // The answer is the one for an unknown route, so a client cannot tell that such a route exists
    // elsewhere.
    EXPECT_EQ(server.request("POST", "/test/clock", R"({"time":"2031-02-03/04:05:06"})").errorCode(),
              "not_found");
    // Reading the time does not depend on the test clock being allowed.
    const HttpAnswer time = server.request("GET", "/Time.php");
    EXPECT_EQ(time.status, 200);
    EXPECT_TRUE(time.contentType.starts_with("text/plain"));
    // The real clock runs here, so only the form can be checked. `regex_match` needs the whole
    // body to fit; even a trailing line break would fail.
    EXPECT_TRUE(std::regex_match(time.body, std::regex(R"(\d{4}-\d{2}-\d{2}/\d{2}:\d{2}:\d{2})")))
        << time.body;
}

// Sends one request of each sort: one whose answer holds a token, one that carries the token, one
// open to everybody and one to an unknown route.
TEST_F(ApiLimitsTest, EachRequestLogsOneLineWithoutSecrets) {
    LiveServer server(subject_.storage(), settings());
    const auto [id, token] = server.session("device-of-secret-keeper");
    server.request("POST", "/v1/leaderboards/9904/scores", R"({"score":3,"member_id":""})", token);
    server.request("GET", "/v1/leaderboards/9904/top?count=10");
    server.request("GET", "/no/such/route");
    // Method, path and status, in that order. The list request was sent with `?count=10`, but the
    // line is expected without the query.
    const std::vector<std::string> expected = {"POST /v1/session 200",
                                               "POST /v1/leaderboards/9904/scores 200",
                                               "GET /v1/leaderboards/9904/top 200", "GET /no/such/route 404"};
    const std::vector<std::string> lines = server.logLines(expected.size());
    // Lines of requests served one after another may still be written in either order.
    ASSERT_EQ(lines.size(), expected.size());
    // Looks for each request anywhere within a line, so a line may hold more than these three
    // parts. Exactly one match is required, which rules out a request logged twice.
    for (const std::string& request : expected) {
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& line) { return line.find(request) != std::string::npos; }),
            1)
            << request;
    }
    // Goes through every line and not just the submission's, since the token also passes through
    // the session request's answer.
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find("secret-keeper"), std::string::npos) << line;
    }
}

} // namespace
} // namespace orbit::test
