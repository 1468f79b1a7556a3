// The built headless runner: the bot's runs use the desktop game's house adverts, answered at once, while
// plain runs keep the scriptable fake.

#include "support/EngineFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace orbit::test {
namespace {

// Runs the simulator through the shell, quoting each path against spaces, and reads back the dump
// it wrote. Calls with the same folder share dump.json, so a later run overwrites the earlier
// file; the parsed result is a copy and stays valid.
nlohmann::json runMain(const TempDir& folder, const std::string& options) {
    const auto quoted = [](const std::filesystem::path& path) { return "'" + path.string() + "'"; };
    const std::filesystem::path dump = folder.path() / "dump.json";
    const std::string command = quoted(ORBIT_SIM_PATH) + " --scene Main --frames 10 --dump " + quoted(dump) +
                                " " + options + " 2> " + quoted(folder.path() / "stderr.txt");
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(dump);
    // With exceptions off, a missing or broken dump gives a discarded value, for which is_object()
    // is false; callers must check that before they use the result.
    return nlohmann::json::parse(in, nullptr, false);
}

// The text must equal the whole log line, not just occur in it.
bool logHas(const nlohmann::json& dump, const std::string& text) {
    const nlohmann::json& lines = dump.at("log");
    return std::any_of(lines.begin(), lines.end(),
                       [&](const nlohmann::json& l) { return l.at("text") == text; });
}

TEST(SimAdverts, TheBotsRunsInitialiseTheHouseAdvertsAndPlainRunsWaitForTheScript) {
    TempDir folder;
    const nlohmann::json bot = runMain(folder, "--autoplay");
    ASSERT_TRUE(bot.is_object());
    EXPECT_TRUE(logHas(bot, "Ads initialization complete."));
    const nlohmann::json plain = runMain(folder, "");
    ASSERT_TRUE(plain.is_object());
    EXPECT_FALSE(logHas(plain, "Ads initialization complete.")) << "the fake answers only when scripted";
}

} // namespace
} // namespace orbit::test
