// The run and its screens as they ship: the built orbitsling-sim plays the generated scenes, scripted as a
// player would tap them, and the tests read the outcome from its dump.

#include "support/ShippedSim.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace orbit::test {
namespace {

using json = nlohmann::json;

/// Taps from the main menu to the start screen and starts the run; nobody steers, so the rocket flies
/// straight down the first leg through its five coins into the turn's wall.
constexpr const char* kStartStraightRun =
    R"({"at": 1, "do": "click", "object": "Canvas/Menu/MainMenu/PlayButton"}
{"at": 5, "do": "click", "object": "Canvas/StartScreen/StartButton"}
)";

std::string setScore(int frame, int score) {
    return R"({"at": )" + std::to_string(frame) +
           R"(, "do": "set_field", "component": "PointTrigger", "field": "PointScore", "value": )" +
           std::to_string(score) + "}\n";
}

SimRun straightRun(const TempDir& folder, const std::string& extraScript) {
    return runShippedSim(folder, "--scene Main --offline --until-death --frames 3000",
                         std::string(kStartStraightRun) + extraScript);
}

TEST(ShippedRun, OnlyARunThatHoldsExactly25OwnsTheStinger) {
    struct Case {
        const char* name;
        std::string script;
        float stingerBuy;
    };
    const Case cases[] = {
        // Set on the start screen: 20 and the leg's five coins make 25 just before the wall.
        {"reaches 25 coin by coin", setScore(4, 20), 2.0f},
        {"steps from 24 to 26", setScore(3, 24) + setScore(4, 26), 0.0f},
        {"ends at 24", setScore(4, 19), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const SimRun run = straightRun(folder, c.script);
        ASSERT_EQ(run.exitCode, 0);
        ASSERT_TRUE(run.dump.is_object());
        ASSERT_TRUE(run.fields("Rocket", "WallTouch").at("shake").get<bool>()) << "the run ended at the wall";
        EXPECT_EQ(run.pref("StingerBuy"), c.stingerBuy) << "score at the wall " << run.score();
    }
}

TEST(ShippedRun, TheDumpShowsTheMasterVolumeAsTheSoundSwitchSetsItAndTheFieldOfViewDuringTheDeathZoom) {
    TempDir folder;
    const std::string settings = R"({"at": 1, "do": "click", "object": "Canvas/Menu/MainMenu/SettingsButton"}
{"at": 3, "do": "click", "object": "Canvas/Menu/SettingsMenu/SoundOFF"}
{"at": 5, "do": "dump"}
{"at": 6, "do": "click", "object": "Canvas/Menu/SettingsMenu/SoundON"}
{"at": 8, "do": "dump"}
{"at": 9, "do": "click", "object": "Canvas/Menu/SettingsMenu/BackButton"}
{"at": 11, "do": "click", "object": "Canvas/Menu/MainMenu/PlayButton"}
{"at": 15, "do": "click", "object": "Canvas/StartScreen/StartButton"}
)";
    const SimRun run = runShippedSim(folder, "--scene Main --offline --until-death --frames 3000", settings);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.dump.is_object());

    const json& outputs = run.dump.at("outputs");
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs.at(0).at("engine").at("masterVolume"), 0.0) << "sound switched off";
    EXPECT_EQ(outputs.at(1).at("engine").at("masterVolume"), 1.0) << "sound switched on again";

    const json& engine = run.dump.at("engine");
    EXPECT_EQ(engine.at("timeScale"), 1.0);
    EXPECT_NEAR(engine.at("fixedDeltaTime").get<double>(), 0.02, 1e-7);
    // The run stops a few frames into the death zoom, which closes 1 % of the way to 10 degrees a frame.
    const float fov = run.fieldOfView("Main Camera");
    EXPECT_EQ(fov, run.fields("Main Camera", "Camera").at("fieldOfView").get<float>());
    const double zoomFrames = std::log((fov - 10.0) / 50.0) / std::log(0.99);
    EXPECT_GE(zoomFrames, 0.9) << "fov " << fov;
    EXPECT_LE(zoomFrames, 4.1) << "fov " << fov;
    EXPECT_NEAR(zoomFrames, std::round(zoomFrames), 0.01) << "fov " << fov;
}

TEST(ShippedRun, TheLeaderboardShowsItsArrivalOnTheWayInRefreshesWithoutItAndClosesToMain) {
    TempDir folder;
    const std::string script = R"({"at": 2, "do": "dump"}
{"at": 3, "do": "click", "object": "Canvas/RefreshButton"}
{"at": 6, "do": "dump"}
{"at": 7, "do": "click", "object": "Canvas/CloseButton"}
{"at": 10, "do": "dump"}
)";
    const SimRun run = runShippedSim(folder, "--scene Leaderboard --offline --frames 12", script);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.dump.is_object());
    const json& outputs = run.dump.at("outputs");
    ASSERT_EQ(outputs.size(), 3u);
    const auto view = [&](std::size_t i) {
        SimRun at;
        at.dump = outputs.at(i);
        return at;
    };

    const SimRun arrived = view(0);
    EXPECT_EQ(arrived.dump.at("scene"), "Leaderboard");
    EXPECT_TRUE(arrived.object("Arrival").at("active").get<bool>());

    const SimRun refreshed = view(1);
    EXPECT_EQ(refreshed.dump.at("scene"), "Leaderboard");
    EXPECT_EQ(refreshed.pref("Trans"), 1.0f);
    EXPECT_FALSE(refreshed.object("Arrival").at("active").get<bool>()) << "a refresh keeps it hidden";
    const auto sessionsTried = [](const SimRun& at) {
        const json& log = at.dump.at("log");
        return std::count_if(log.begin(), log.end(),
                             [](const json& line) { return line.at("text") == "Could not start session"; });
    };
    EXPECT_EQ(sessionsTried(arrived), 1);
    EXPECT_EQ(sessionsTried(refreshed), 2) << "the refreshed screen signs in again for the board";

    const SimRun closed = view(2);
    EXPECT_EQ(closed.dump.at("scene"), "Main");
    EXPECT_EQ(closed.pref("Trans"), 0.0f) << "the start screen clears the mark";
}

} // namespace
} // namespace orbit::test
