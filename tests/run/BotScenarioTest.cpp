// The game's own run scene "Main" played end to end by the built orbitsling-sim: the bot must play it
// well (the swing is tuned so that holding by a planet turns the rocket round it and letting go sends it
// straight on), and a rocket nobody steers must fly into the first wall and end the run there.

#include "support/ShippedSim.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

using json = nlohmann::json;

/// Five minutes of game time at 60 frames a second: the longest run the bot plays.
constexpr int kFiveMinutes = 18000;

std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

/// One run of "Main" through the sim, ending at the first wall contact or after five minutes.
SimRun playMain(const TempDir* folder, const std::string& options) {
    return runShippedSim(*folder, "--scene Main --until-death --frames " + std::to_string(kFiveMinutes) +
                                      " " + options);
}

TEST(BotScenario, TheBotScoresAtLeast35InTheMedianOfTwentySeededRuns) {
    constexpr int kRuns = 20;
    std::vector<TempDir> folders(kRuns);
    std::vector<std::future<SimRun>> pending;
    for (int seed = 1; seed <= kRuns; ++seed) {
        pending.push_back(std::async(std::launch::async, playMain, &folders[seed - 1],
                                     "--autoplay --seed " + std::to_string(seed)));
    }
    std::vector<float> scores;
    std::ostringstream all;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const SimRun run = pending[i].get();
        ASSERT_EQ(run.exitCode, 0) << "seed " << i + 1;
        ASSERT_TRUE(run.dump.is_object()) << "seed " << i + 1 << " wrote no dump";
        scores.push_back(run.score());
        all << run.score() << " ";
    }
    std::sort(scores.begin(), scores.end());
    const float median = (scores[kRuns / 2 - 1] + scores[kRuns / 2]) / 2.0f;
    EXPECT_GE(median, 35.0f) << "scores: " << all.str();
}

// Crystals sit off the racing line at turn exits: the bot takes them by swinging wide when it is safe, so
// every run pays, and none of those swings costs the run.
TEST(BotScenario, TheBotTakesCrystalsAtTurnExitsInEverySeededRun) {
    constexpr int kRuns = 5;
    std::vector<TempDir> folders(kRuns);
    std::vector<std::future<SimRun>> pending;
    for (int seed = 1; seed <= kRuns; ++seed) {
        pending.push_back(std::async(std::launch::async, playMain, &folders[seed - 1],
                                     "--autoplay --seed " + std::to_string(100 + seed)));
    }
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const SimRun run = pending[i].get();
        ASSERT_EQ(run.exitCode, 0) << "seed " << 101 + i;
        ASSERT_TRUE(run.dump.is_object()) << "seed " << 101 + i << " wrote no dump";
        // Ten pickups at 2 crystals each; the bot takes two dozen or more in five minutes.
        EXPECT_GE(run.pref("Crystal"), 20.0f) << "seed " << 101 + i;
        EXPECT_FALSE(run.fields("Rocket", "WallTouch").at("shake").get<bool>())
            << "seed " << 101 + i << " hit a wall at score " << run.score();
    }
}

TEST(BotScenario, WithNoGrappleTheRocketFliesIntoTheFirstWallAndTheRunEnds) {
    TempDir folder;
    folder.write("script.jsonl", R"({"at": 1, "do": "click", "object": "Canvas/Menu/MainMenu/PlayButton"})"
                                 "\n"
                                 R"({"at": 5, "do": "click", "object": "Canvas/StartScreen/StartButton"})"
                                 "\n");
    const SimRun run =
        playMain(&folder, "--offline --seed 1 --script " + quoted(folder.path() / "script.jsonl"));
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.dump.is_object());

    EXPECT_LT(run.dump.at("frame").get<int>(), kFiveMinutes)
        << "the run ended at a wall, not at the frame limit";
    EXPECT_TRUE(run.fields("Rocket", "WallTouch").at("shake").get<bool>());
    EXPECT_EQ(run.fields("Rocket", "Movement").at("speed").get<float>(), 0.0f);
    EXPECT_TRUE(run.object("Canvas/DeathScreen").at("activeInHierarchy").get<bool>());
    // Straight down the first leg: its five coins, and the turn's wall beyond them.
    EXPECT_EQ(run.score(), 5.0f);
    EXPECT_NEAR(run.object("Rocket").at("position").at(0).get<float>(), 0.0f, 1e-3f);
    bool highscoreWritten = false;
    for (const json& pref : run.dump.at("prefs")) {
        if (pref.at("key") == "Highscore") {
            highscoreWritten = true;
            EXPECT_EQ(pref.at("value").get<float>(), 5.0f);
        }
    }
    EXPECT_TRUE(highscoreWritten);
    EXPECT_TRUE(run.logHas("Failedoffline")) << run.dump.at("log").dump();
}

} // namespace
} // namespace orbit::test
