// The online half end to end: the built orbitsling-sim on the shipped scenes against a real orbitsling-server
// on loopback (a throwaway SQLite file, its clock fixed through the test-only endpoint), with one player's
// saved game carried from run to run.
//
// Each run waits, before every frame, for the answers on their way (--wait-answers), so the frames a step
// takes are the same on every machine however fast the answers come over real HTTP.

#include "server/ServerProcess.h"
#include "support/ShippedSim.h"

#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace orbit::test {
namespace {

/// A device id of the form the game makes (32 lowercase hex digits) for the n-th other player.
std::string otherDeviceId(int n) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016x", n);
    return "0123456789abcdef" + std::string(digits);
}

using json = nlohmann::json;

constexpr const char* kDailyPath = "Canvas/Menu/MainMenu/DailyReward";

/// Talks to the server directly, as other players and the test's clock do.
class ServerDriver {
public:
    explicit ServerDriver(int port) : client_("127.0.0.1", port) { client_.set_read_timeout(5, 0); }

    void fixClock(const std::string& time) {
        const auto answer = client_.Post("/test/clock", json{{"time", time}}.dump(), "application/json");
        ASSERT_TRUE(answer) << "the server did not answer";
        ASSERT_EQ(answer->status, 200) << answer->body;
    }

    /// A new guest on its own device who sets a name and submits one score.
    void otherPlayerScores(const std::string& device, const std::string& name, int score) {
        const auto session =
            client_.Post("/v1/session", json{{"device_id", device}}.dump(), "application/json");
        ASSERT_TRUE(session && session->status == 200);
        const httplib::Headers auth = {
            {"Authorization", "Bearer " + json::parse(session->body).at("token").get<std::string>()}};
        const auto named =
            client_.Post("/v1/player/name", auth, json{{"name", name}}.dump(), "application/json");
        ASSERT_TRUE(named && named->status == 200);
        const auto submitted = client_.Post("/v1/leaderboards/9904/scores", auth,
                                            json{{"score", score}}.dump(), "application/json");
        ASSERT_TRUE(submitted && submitted->status == 200);
    }

    json top() {
        const auto answer = client_.Get("/v1/leaderboards/9904/top?count=10");
        return answer && answer->status == 200 ? json::parse(answer->body) : json();
    }

private:
    httplib::Client client_;
};

std::string text(const SimRun& run, const std::string& path) {
    return run.fields(path, "Text").at("text").get<std::string>();
}

std::string stringPref(const SimRun& run, const std::string& key) {
    for (const json& pref : run.dump.at("prefs")) {
        if (pref.at("key") == key) {
            return pref.at("value").get<std::string>();
        }
    }
    return "";
}

TEST(OnlineEndToEnd, APlayerSignsInNamesThemselvesScoresOnTheBoardAndClaimsOnTheServersClock) {
    TempDir folder;
    ServerProcess server({"--db", (folder.path() / "server.sqlite3").string(), "--allow-test-clock"},
                         folder.path());
    const std::string options = "--wait-answers --server http://127.0.0.1:" + std::to_string(server.port()) +
                                " --prefs '" + (folder.path() / "prefs.json").string() + "' ";
    ServerDriver driver(server.port());
    driver.fixClock("2026-05-01/10:00:00");

    // A first start: claim the daily reward, then a run straight into the first wall.
    const SimRun played =
        runShippedSim(folder, options + "--scene Main --frames 1800",
                      R"({"at": 1, "do": "click", "object": ")" + std::string(kDailyPath) +
                          R"(/ClaimButton"})"
                          "\n"
                          R"({"at": 3, "do": "click", "object": "Canvas/Menu/MainMenu/PlayButton"})"
                          "\n"
                          R"({"at": 8, "do": "click", "object": "Canvas/StartScreen/StartButton"})"
                          "\n");
    ASSERT_EQ(played.exitCode, 0);
    EXPECT_TRUE(played.logHas("Player was logged in"));
    EXPECT_TRUE(played.logHas("Succesfully uploaded score"));
    EXPECT_EQ(played.pref("Crystal"), 25.0f);
    EXPECT_EQ(stringPref(played, "_timer"), "10:00:00") << "the claim is dated by the server's clock";
    EXPECT_EQ(text(played, std::string(kDailyPath) + "/Status"), "Come back in: 06:00:00");
    const int score = static_cast<int>(played.score());

    // The leaderboard screen: a name typed in, then the screen opened again shows it at the top.
    const SimRun named =
        runShippedSim(folder, options + "--scene Leaderboard --frames 240",
                      R"({"at": 20, "do": "type", "object": "Canvas/NameField", "text": "Ann"})"
                      "\n"
                      R"({"at": 120, "do": "load_scene", "name": "Leaderboard"})"
                      "\n");
    ASSERT_EQ(named.exitCode, 0);
    EXPECT_EQ(text(named, "Canvas/Board/Names"), "1. Ann\n");
    EXPECT_EQ(text(named, "Canvas/Board/Scores"), std::to_string(score) + "\n");
    EXPECT_EQ(text(named, "Canvas/OwnRank/Name"), "") << "no own line while the player is in the top 10";
    const json top = driver.top();
    ASSERT_EQ(top.at("entries").size(), 1u);
    EXPECT_EQ(top["entries"][0].at("name"), "Ann");
    EXPECT_EQ(top["entries"][0].at("score"), score);

    // Ten better players push Ann out of the top 10; six hours after the claim the reward is there again.
    for (int other = 0; other < 10; ++other) {
        driver.otherPlayerScores(otherDeviceId(other), "Rival" + std::to_string(other), score + 100 + other);
    }
    driver.fixClock("2026-05-01/16:00:00");
    const SimRun later = runShippedSim(folder, options + "--scene Main --frames 300",
                                       R"({"at": 100, "do": "click", "object": ")" + std::string(kDailyPath) +
                                           R"(/ClaimButton"})"
                                           "\n"
                                           R"({"at": 150, "do": "load_scene", "name": "Leaderboard"})"
                                           "\n");
    ASSERT_EQ(later.exitCode, 0);
    EXPECT_EQ(later.pref("Crystal"), 50.0f) << "claimable again after the six hours";
    EXPECT_EQ(stringPref(later, "_timer"), "16:00:00");
    const std::string board = text(later, "Canvas/Board/Names");
    EXPECT_EQ(board.rfind("1. Rival9\n", 0), 0u) << board;
    EXPECT_EQ(board.find("Ann"), std::string::npos) << board;
    EXPECT_EQ(text(later, "Canvas/OwnRank/Name"), "11. Ann (YOU)\n") << "named as the list names the player";
    EXPECT_EQ(text(later, "Canvas/OwnRank/Score"), std::to_string(score) + "\n");

    server.signal(SIGTERM);
    EXPECT_EQ(server.waitForExit(10), 0) << server.standardError();
}

} // namespace
} // namespace orbit::test
