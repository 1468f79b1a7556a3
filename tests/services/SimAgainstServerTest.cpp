// orbitsling-sim --server: a run of the shipped "Main" against the stand-in game server, twice on
// the same saved game.

#include "ApiTestServer.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace orbit::test {
namespace {

// Single quotes make the shell take a path with spaces as one word; the path must not hold a
// single quote itself.
std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

/// Starts a run on "Main", lets the rocket fly straight into the first wall and plays on for the answers to
/// arrive; returns the dump's log.
std::vector<std::string> playUntilDeath(const TempDir& saves, const std::string& server) {
    // The dump and the script are written anew on each run, while prefs.json stays in the folder,
    // so a second call with the same `saves` continues the same saved game.
    const std::filesystem::path dump = saves.path() / "dump.json";
    const std::filesystem::path script = saves.path() / "start.jsonl";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before the simulator starts.
    std::ofstream(script) << R"({"at": 1, "do": "click", "object": "Canvas/Menu/MainMenu/PlayButton"})"
                          << "\n"
                          << R"({"at": 5, "do": "click", "object": "Canvas/StartScreen/StartButton"})"
                          << "\n";
    const std::string command = quoted(ORBIT_SIM_PATH) + " --data " + quoted(ORBIT_DATA_DIR) +
                                " --scene Main --script " + quoted(script) + " --frames 1800 --server " +
                                server + " --prefs " + quoted(saves.path() / "prefs.json") + " --dump " +
                                quoted(dump) + " 2> " + quoted(saves.path() / "stderr.txt");
    // std::system returns a wait status, so the exit code counts only once WIFEXITED has confirmed
    // a normal exit.
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream in(dump);
    // With exceptions turned off, a missing or broken dump gives a discarded value that is not an
    // object. The function then returns an empty log and the caller's text checks fail.
    const nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> texts;
    if (parsed.is_object()) {
        for (const nlohmann::json& line : parsed.at("log")) {
            texts.push_back(line.at("text"));
        }
    }
    return texts;
}

// Matches a whole log line, not a part of one.
bool has(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

TEST(SimAgainstServer, ARunSignsInAsTheSameGuestSubmitsItsScoreAndReadsTheServerClock) {
    ApiTestServer server;
    TempDir saves;
    const std::vector<std::string> first = playUntilDeath(saves, server.url());
    EXPECT_TRUE(has(first, "Player was logged in"));
    EXPECT_TRUE(has(first, "Succesfully uploaded score"));
    EXPECT_TRUE(has(first, "The time is : 10:00:00"));
    // Counted before the second run, which uses the same server and would add its own requests.
    EXPECT_EQ(server.count("POST /v1/leaderboards/9904/scores"), 1u);
    EXPECT_EQ(server.count("GET /v1/leaderboards/9904/top"), 1u);
    EXPECT_TRUE(std::filesystem::exists(saves.path() / "guest-id"));

    // Only the sign-in matters here, so the log is dropped.
    playUntilDeath(saves, server.url());
    const std::vector<std::string> devices = server.sessionDevices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0], devices[1]) << "the second start is the same guest";
}

/// With --wait-answers, every frame waits for the answers in flight: the session opened at the first frame
/// is in by the third on every run, even from a server that takes a quarter of a second to answer.
TEST(SimAgainstServer, WaitingForAnswersGivesTheSameFramesEveryTime) {
    ApiTestServer server;
    server.answerAfter(std::chrono::milliseconds(250));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir saves;
        const std::filesystem::path dump = saves.path() / "dump.json";
        std::ofstream(saves.path() / "dump.jsonl") << R"({"at": 3, "do": "dump"})"
                                                   << "\n";
        const std::string command = quoted(ORBIT_SIM_PATH) + " --data " + quoted(ORBIT_DATA_DIR) +
                                    " --scene Main --frames 4 --wait-answers --server " + server.url() +
                                    " --script " + quoted(saves.path() / "dump.jsonl") + " --prefs " +
                                    quoted(saves.path() / "prefs.json") + " --dump " + quoted(dump) + " 2> " +
                                    quoted(saves.path() / "stderr.txt");
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        std::ifstream in(dump);
        const nlohmann::json parsed = nlohmann::json::parse(in);
        const nlohmann::json& atFrame3 = parsed.at("outputs").at(0);
        std::string playerId;
        for (const nlohmann::json& pref : atFrame3.at("prefs")) {
            if (pref.at("key") == "PlayerID") {
                playerId = pref.at("value").get<std::string>();
            }
        }
        EXPECT_FALSE(playerId.empty()) << atFrame3.at("prefs");
    }
}

} // namespace
} // namespace orbit::test
