// The game server's backend client against a stand-in server on loopback: sessions and the guest identity,
// expiry and renewal, the server's error texts, garbage answers and a server that is down.

#include "services/ServerBackend.h"

#include "ApiTestServer.h"
#include "ServiceProbes.h"
#include "platform/services/Services.h"
#include "services/GuestIdentity.h"
#include "support/EngineFixture.h"
#include "support/OtherUser.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <thread>

namespace orbit::test {
namespace {

using namespace std::chrono_literals;

// Sends real requests from a ServerBackend to an ApiTestServer and checks both the responses and
// the requests the server counted. The fixture installs the backend in the engine's Services, and
// its helpers each make one request through await, which runs frames until the answer is delivered
// through the completion queue. Answers are bound to the requester component, so it has to stay
// alive for the helpers to work. The GuestIdentity tests need no server and work on files in a
// temporary folder. This board number is also written out in a request path that the expiry test
// counts, so the two must change together.
constexpr std::int32_t kBoard = 9904;

class ServerBackendTest : public ::testing::Test {
protected:
    ServerBackendTest() {
        requester = &fixture.scene().createObject("Requester").addComponent<ServiceProbe>();
        useServer(server.url(), "device-0000000001");
    }

    // Installs a new backend that holds no session yet, so calling it again with the same device
    // id acts as a restart of the game. It uses the services' own queue, which is what lets await
    // receive answers by running frames.
    void useServer(const std::string& url, const std::string& deviceId) {
        ServerBackend::Options options;
        options.serverUrl = url;
        options.deviceId = deviceId;
        services().setBackend(std::make_unique<ServerBackend>(services().queue(), std::move(options)));
    }
    Services& services() { return Services::of(fixture.engine()); }
    GameBackend& backend() { return services().backend(); }

    /// Makes one request and runs frames until its answer has arrived; the handler must run exactly once.
    template <typename Response, typename Ask> Response await(Ask ask) {
        // Empty means that no answer has come yet, which a default Response could not tell apart
        // from a failed one.
        std::optional<Response> got;
        int runs = 0;
        ask([&](const Response& r) {
            got = r;
            ++runs;
        });
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        // The sleep gives the network time to work, and the frame delivers what has been posted.
        // The deadline turns a lost answer into a failure instead of a hang.
        while (!got && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(1ms);
            fixture.frames(1);
        }
        // Two more frames give a wrongly repeated answer the chance to arrive and be counted.
        // After a timeout runs is 0, so the check fails and a default Response is returned.
        fixture.frames(2);
        EXPECT_EQ(runs, 1);
        return got.value_or(Response{});
    }
    GuestSessionResponse session() {
        return await<GuestSessionResponse>([&](auto done) { backend().startGuestSession(*requester, done); });
    }
    SetPlayerNameResponse name(const std::string& text) {
        return await<SetPlayerNameResponse>(
            [&](auto done) { backend().setPlayerName(text, *requester, done); });
    }
    // With an empty member the score still goes to the session's own player.
    SubmitScoreResponse submit(std::int32_t score, const std::string& member = "",
                               std::int32_t board = kBoard) {
        return await<SubmitScoreResponse>(
            [&](auto done) { backend().submitScore(board, member, score, *requester, done); });
    }
    ListLeaderboardResponse top(std::int32_t count = 10) {
        return await<ListLeaderboardResponse>(
            [&](auto done) { backend().listLeaderboard(kBoard, count, *requester, done); });
    }
    OwnRankResponse ownRank() {
        return await<OwnRankResponse>([&](auto done) { backend().fetchOwnRank(kBoard, *requester, done); });
    }

    // Declared before the fixture so that it is destroyed after it: the engine and its backend go
    // while the server still stands.
    ApiTestServer server;
    EngineFixture fixture;
    // Owned by the scene. Once a test destroys its object, the helpers above must not be called.
    ServiceProbe* requester = nullptr;
};

TEST_F(ServerBackendTest, TheSameDeviceIdFindsTheSamePlayerAndItsScoresAndName) {
    const GuestSessionResponse first = session();
    ASSERT_TRUE(first.success) << first.errorText;
    EXPECT_GT(first.playerId, 0);
    EXPECT_EQ(first.playerIdentifier, "device-0000000001");
    EXPECT_EQ(first.publicUid, "p" + std::to_string(first.playerId));

    EXPECT_TRUE(name("Ann").success);
    const SubmitScoreResponse submitted = submit(42, std::to_string(first.playerId));
    ASSERT_TRUE(submitted.success) << submitted.errorText;
    EXPECT_EQ(submitted.memberId, std::to_string(first.playerId));
    EXPECT_EQ(submitted.score, 42);
    EXPECT_EQ(submitted.rank, 1);

    useServer(server.url(), "device-0000000001"); // the game starts again
    const GuestSessionResponse again = session();
    EXPECT_EQ(again.playerId, first.playerId);
    // The response carries the stored best, not the 30 just sent.
    EXPECT_EQ(submit(30).score, 42) << "the best score is kept";
    const ListLeaderboardResponse listed = top();
    ASSERT_TRUE(listed.success) << listed.errorText;
    ASSERT_EQ(listed.entries.size(), 1u);
    EXPECT_EQ(listed.entries[0].rank, 1);
    EXPECT_EQ(listed.entries[0].playerId, first.playerId);
    EXPECT_EQ(listed.entries[0].playerName, std::optional<std::string>("Ann"));
    EXPECT_EQ(listed.entries[0].score, 42);
    const OwnRankResponse mine = ownRank();
    EXPECT_TRUE(mine.success);
    EXPECT_EQ(mine.rank, 1);
    EXPECT_EQ(mine.score, 42);
}

TEST_F(ServerBackendTest, AListedPlayerWithoutANameHasNoNameRatherThanAnEmptyOne) {
    ASSERT_TRUE(submit(7).success) << "a request that needs a session opens one itself";
    const ListLeaderboardResponse listed = top();
    ASSERT_EQ(listed.entries.size(), 1u);
    EXPECT_FALSE(listed.entries[0].playerName.has_value());
    // The submission opened the one session and the listing after it did not open another.
    EXPECT_EQ(server.count("POST /v1/session"), 1u);
}

TEST_F(ServerBackendTest, AnExpiredSessionIsRenewedOnceAndTheRequestRepeatedOnce) {
    ASSERT_TRUE(session().success);
    server.expireTokens();
    const SetPlayerNameResponse renamed = name("Bo");
    EXPECT_TRUE(renamed.success) << renamed.errorText;
    EXPECT_EQ(renamed.name, "Bo");
    // One session from the start plus one renewal makes 2; the refused rename plus its repeat
    // makes 2 as well.
    EXPECT_EQ(server.count("POST /v1/session"), 2u);
    EXPECT_EQ(server.count("POST /v1/player/name"), 2u);
    // The renewal sends the same device id, which is what keeps the player the same.
    EXPECT_EQ(server.sessionDevices(), (std::vector<std::string>{"device-0000000001", "device-0000000001"}));

    // Now even a fresh token is refused: the score is sent, refused, the session renewed for the
    // third time, and the score sent again and refused. That second refusal must reach the caller.
    server.expireAlways();
    const SubmitScoreResponse refused = submit(5);
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.errorText, "the session has expired; start a new one");
    EXPECT_EQ(server.count("POST /v1/session"), 3u) << "one renewal per request, never a loop";
    EXPECT_EQ(server.count("POST /v1/leaderboards/9904/scores"), 2u);
}

TEST_F(ServerBackendTest, RefusalsCarryTheServersOwnMessage) {
    const GuestSessionResponse player = session();
    ASSERT_TRUE(player.success);
    struct Case {
        const char* what;
        // The requests answer with different response types, so each case reduces its own to
        // success and error text for one shared check.
        std::function<std::pair<bool, std::string>()> ask;
        const char* errorText;
    };
    const Case cases[] = {
        {"banned name",
         [&] {
             auto r = name("Badword");
             return std::pair{r.success, r.errorText};
         },
         "the name 'Badword' is not allowed"},
        {"another member",
         [&] {
             auto r = submit(5, std::to_string(player.playerId + 1));
             return std::pair{r.success, r.errorText};
         },
         "scores can only be submitted for yourself"},
        {"negative score",
         [&] {
             auto r = submit(-1);
             return std::pair{r.success, r.errorText};
         },
         "the score must not be negative"},
        {"unknown leaderboard",
         [&] {
             auto r = submit(5, "", 12);
             return std::pair{r.success, r.errorText};
         },
         "there is no leaderboard 12"},
    };
    for (const Case& c : cases) {
        const auto [success, errorText] = c.ask();
        EXPECT_FALSE(success) << c.what;
        EXPECT_EQ(errorText, c.errorText) << c.what;
    }
}

TEST_F(ServerBackendTest, GarbageAnswersFailEveryRequestWithATextSayingSo) {
    struct Case {
        int status;
        const char* body;
        const char* errorStart;
    };
    // A 401 alone does not mean an expired session: in the last row "error" is a string and
    // carries no code, so it is reported as a plain refusal with its status.
    const Case cases[] = {
        {200, "<html>maintenance</html>", "the server's answer (HTTP 200) could not be read"},
        {200, R"({"player_id": "seven", "token": 5})", "the server's answer (HTTP 200) could not be read"},
        {502, "<html>bad gateway</html>", "the server refused the request (HTTP 502)"},
        {401, R"({"error": "nope"})", "the server refused the request (HTTP 401)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        server.answerEverything(c.status, c.body);
        const std::string texts[] = {session().errorText, name("Ann").errorText, submit(3).errorText,
                                     top().errorText, ownRank().errorText};
        for (const std::string& text : texts) {
            // Searching backwards from position 0 can match only at the start, so this tests the
            // beginning and leaves the rest of the text open.
            EXPECT_EQ(text.rfind(c.errorStart, 0), 0u) << text;
        }
    }
}

TEST_F(ServerBackendTest, AServerThatIsDownFailsEachRequestOnceWithTheReason) {
    // Starting a server and letting it go at the end of the block leaves an address where nothing
    // listens any more.
    std::string closed;
    {
        ApiTestServer gone;
        closed = gone.url();
    }
    useServer(closed, "device-0000000001");
    for (const std::string& text : {session().errorText, name("Ann").errorText, submit(3).errorText,
                                    top().errorText, ownRank().errorText}) {
        EXPECT_FALSE(text.empty());
    }
}

// Does not use await, which would wait 30 s for an answer that must not come and then fail.
TEST_F(ServerBackendTest, AnAnswerForARemovedRequesterIsDropped) {
    bool ran = false;
    backend().startGuestSession(*requester, [&](const GuestSessionResponse&) { ran = true; });
    fixture.scene().destroyNow(requester->gameObject());
    // Waits until the request has reached the server, then a little longer for the answer to
    // travel back. Without this the handler would not have run simply because nothing had arrived,
    // and the test would prove nothing.
    const auto until = std::chrono::steady_clock::now() + 2s;
    while (server.count("POST /v1/session") == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(1ms);
    }
    std::this_thread::sleep_for(50ms);
    fixture.frames(3);
    EXPECT_FALSE(ran);
}

TEST(GuestIdentity, IsMadeOnceKeptInItsFileAndReplacedWhenDamagedUnderAFreshNumberedName) {
    TempDir dir;
    Log log;
    // The "saves" folder does not exist yet, so the first call has to create it as well.
    const std::filesystem::path file = dir.path() / "saves" / "guest-id";
    const std::string first = LoadOrCreateDeviceId(file, log);
    EXPECT_TRUE(IsUsableDeviceId(first));
    EXPECT_EQ(LoadOrCreateDeviceId(file, log), first);

    const std::string damages[] = {"", "short", "has a space in it", std::string(200, 'x')};
    // Matched to damages by index: the first damaged file gets the plain suffix, and the later
    // ones are numbered from 1 because the names before them are taken.
    const std::string asideNames[] = {".damaged", ".damaged.1", ".damaged.2", ".damaged.3"};
    for (std::size_t n = 0; n < std::size(damages); ++n) {
        SCOPED_TRACE(damages[n]);
        // The stream is a temporary, so the file is written and closed before the next line reads
        // it.
        std::ofstream(file, std::ios::trunc) << damages[n];
        const std::string replaced = LoadOrCreateDeviceId(file, log);
        EXPECT_TRUE(IsUsableDeviceId(replaced));
        EXPECT_NE(replaced, first);
        std::ifstream aside(file.string() + asideNames[n]);
        // Copies every byte; reading with >> would stop "has a space in it" after "has".
        const std::string kept{std::istreambuf_iterator<char>(aside), std::istreambuf_iterator<char>()};
        EXPECT_EQ(kept, damages[n]) << "every damaged identity is kept, none overwritten";
        EXPECT_EQ(LoadOrCreateDeviceId(file, log), replaced);
    }
}

TEST(GuestIdentity, AFolderInItsPlaceIsLeftThereAndNoIdentityIsMade) {
    TempDir dir;
    Log log;
    const std::filesystem::path file = dir.path() / "guest-id";
    // The folder has content, so replacing or moving it would lose or displace something that is
    // not an identity.
    std::filesystem::create_directories(file / "inside");
    EXPECT_EQ(LoadOrCreateDeviceId(file, log), "");
    EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".damaged"));
    EXPECT_FALSE(log.lines().empty());
}

TEST(GuestIdentity, AFileNobodyMayReadIsLeftAsItIsAndNoNewIdentityIsMade) {
    if (!unreadableFilesStopUnprivilegedReaders()) {
        GTEST_SKIP() << "no unprivileged user here for whom a mode 000 file is unreadable";
    }
    TempDir dir;
    // Other users may enter and list the folder, so the unprivileged reader is stopped by the
    // file's own mode and not by the folder's.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all |
                                                 std::filesystem::perms::others_read |
                                                 std::filesystem::perms::others_exec);
    const std::filesystem::path file = dir.path() / "guest-id";
    std::ofstream(file) << "0123456789abcdef0123456789abcdef\n";
    std::filesystem::permissions(file, std::filesystem::perms::none);
    // The result comes back as a number: 0 only if no identity was returned and something was
    // logged, else 1.
    const std::optional<int> outcome = runUnprivileged([&] {
        Log childLog;
        return LoadOrCreateDeviceId(file, childLog).empty() && !childLog.lines().empty() ? 0 : 1;
    });
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, 0) << "no identity for the run, and the log says why";
    // The mode is still 000, so the owner needs read permission back before the content can be
    // compared.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    std::ifstream in(file);
    std::string id;
    in >> id;
    EXPECT_EQ(id, "0123456789abcdef0123456789abcdef");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename(), "guest-id") << "nothing beside it: " << entry.path();
    }
}

} // namespace
} // namespace orbit::test
