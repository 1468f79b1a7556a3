// Scripted runs: values a script cannot mean and fields an action does not read are refused with the line
// number, never stored changed, and dumps stay the size of one state however many a script asks for.

#include "platform/headless/HeadlessRunner.h"
#include "platform/input/Input.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

using json = nlohmann::json;

// One bad line and a piece of the error it must give. The piece may be partial, so some cases
// leave out the line number.
struct RefusedLine {
    const char* name;
    const char* line;     ///< the script's second line; the first is a harmless one
    const char* fragment; ///< must appear in the error
};

// Some of these lines are refused while the script loads and others only when their frame runs;
// the test takes either, as long as the error matches and nothing wrong is stored.
TEST(ScriptInputTest, OutOfRangeAndMalformedLinesAreRefusedWithTheirLineNumber) {
    // The int cases sit around -2147483648 to 2147483647, the first low one exactly one below.
    // 18446744073709551615 is 2^64-1, which turns into -1 if read as a signed 64-bit number and
    // would then pass a range check. 1e39 fits a double but not a float, whose largest value is
    // about 3.4e38, while 1e400 does not fit a double either and so fails as JSON.
    const std::vector<RefusedLine> cases = {
        {"int beyond 32 bits", R"({"at": 0, "do": "set_pref", "key": "k", "int": 99999999999})",
         "script line 2 (set_pref): \"int\" 99999999999 is outside the 32-bit range"},
        {"int below 32 bits", R"({"at": 0, "do": "set_pref", "key": "k", "int": -2147483649})",
         "\"int\" -2147483649 is outside the 32-bit range"},
        {"int far beyond 64 bits", R"({"at": 0, "do": "set_pref", "key": "k", "int": 18446744073709551615})",
         "is outside the 32-bit range"},
        {"float beyond float range", R"({"at": 0, "do": "set_pref", "key": "k", "float": 1e39})",
         "script line 2 (set_pref): \"float\" 1e+39 is beyond the range of a float"},
        {"number beyond a double", R"({"at": 0, "do": "set_pref", "key": "k", "float": 1e400})",
         "script line 2: not a JSON object"},
        {"broken JSON", R"({"at": 0, "do": "quit",})",
         "script line 2: not a JSON object: [json.exception.parse_error"},
        {"key name of a paragraph", R"({"at": 0, "do": "key_down", "key": "the quick brown fox jumps over"})",
         "script line 2 (key_down): \"key\" must name a key"},
        {"key with a control character", R"({"at": 0, "do": "key_down", "key": "w\n"})", "must name a key"},
        {"screen of a billion pixels", R"({"at": 0, "do": "screen", "width": 1e9, "height": 960})",
         "script line 2 (screen): \"width\" and \"height\" must be positive numbers of pixels, from 1 to "
         "16384"},
        {"screen less than a pixel", R"({"at": 0, "do": "screen", "width": 0.5, "height": 960})",
         "from 1 to 16384"},
        {"pointer far off any screen", R"({"at": 0, "do": "pointer_down", "x": 1e30, "y": 0})",
         "script line 2 (pointer_down): \"x\" and \"y\" must be within 16384 pixels"},
    };
    for (const RefusedLine& bad : cases) {
        SCOPED_TRACE(bad.name);
        // A new engine for each case, so that no stored preference carries over into the next one.
        EngineFixture world;
        world.load("Empty", R"({"objects": [{"name": "Thing"}]})");
        HeadlessRunner runner(world.engine());
        // The good line stores 7 under the same key the set_pref cases use, so a changed value can
        // be told from an untouched one. It also makes the bad line number 2.
        const std::string script =
            std::string(R"({"at": 0, "do": "set_pref", "key": "k", "int": 7})") + "\n" + bad.line + "\n";
        Status status = runner.loadScript(script);
        const bool loaded = status.ok();
        if (loaded) {
            status = runner.run(2);
        }
        ASSERT_FALSE(status);
        EXPECT_NE(status.error().find(bad.fragment), std::string::npos) << status.error();
        // If loading failed, the first line never ran and k holds no 7 to check.
        if (loaded) {
            EXPECT_EQ(world.engine().prefs().getInt("k"), 7)
                << "a refused value leaves the stored one as it was";
        }
    }
}

// Field names are checked for the whole script before any of it runs, so even a stray field on a
// line meant for frame 2 stops the good line at frame 0.
TEST(ScriptInputTest, AFieldItsActionDoesNotReadFailsTheScriptAsItLoads) {
    struct Stray {
        const char* line;
        const char* error;
    };
    // Besides invented names, the table has ones that are easily overlooked: "Int" differs from
    // "int" only in case, "fields" stands next to a proper "field", and "x" is read by
    // pointer_down but not by click. The empty name must be reported too.
    const Stray cases[] = {
        {R"({"at": 2, "do": "pointer_down", "x": 1, "y": 1, "bogus": 3})",
         "script line 3: unknown field \"bogus\" for 'pointer_down' (it reads: x, y, object)"},
        {R"({"at": 0, "do": "set_pref", "key": "k", "Int": 5})", "unknown field \"Int\" for 'set_pref'"},
        {R"({"at": 0, "do": "click", "object": "Thing", "x": 4})", "unknown field \"x\" for 'click'"},
        {R"({"at": 0, "do": "quit", "now": true})", "unknown field \"now\" for 'quit' (it reads: none)"},
        {R"({"at": 0, "do": "dump", "": 1})", "unknown field \"\" for 'dump'"},
        {R"({"at": 0, "do": "screen", "width": 10, "height": 10, "depth": 3})",
         "unknown field \"depth\" for 'screen'"},
        {R"({"at": 0, "do": "get_field", "component": "Thing", "field": "f", "fields": "g"})",
         "unknown field \"fields\" for 'get_field'"},
    };
    for (const Stray& stray : cases) {
        SCOPED_TRACE(stray.line);
        EngineFixture world;
        world.load("Empty", R"({"objects": [{"name": "Thing"}]})");
        HeadlessRunner runner(world.engine());
        const std::string script =
            std::string(R"({"at": 0, "do": "set_pref", "key": "k", "int": 7})") + "\n\n" + stray.line + "\n";
        const Status status = runner.loadScript(script);
        ASSERT_FALSE(status) << "refused before any line runs";
        EXPECT_NE(status.error().find(std::string("script line 3: ")), std::string::npos) << status.error();
        EXPECT_NE(status.error().find(stray.error), std::string::npos) << status.error();
        // An absent integer preference reads as 0, so 0 here means that the line storing 7 did not
        // run.
        EXPECT_EQ(world.engine().prefs().getInt("k"), 0) << "no line ran";
    }
}

TEST(ScriptInputTest, EveryShippedScriptLoads) {
    for (const char* file : {"docs/start.jsonl", "tests/app/data/scripts/RestartingRun.jsonl"}) {
        EngineFixture world;
        HeadlessRunner runner(world.engine());
        // The scripts are loaded but not run, and no scene is loaded either, so this covers their
        // syntax, actions and fields, not what they do.
        const Status status = runner.loadScriptFile(std::string(ORBIT_DATA_DIR) + "/" + file);
        EXPECT_TRUE(status) << file << ": " << status.error();
    }
}

TEST(ScriptInputTest, TheLargestValuesThatFitAreStoredExactly) {
    EngineFixture world;
    world.load("Empty", R"({"objects": [{"name": "Thing"}]})");
    HeadlessRunner runner(world.engine());
    // One raw string over five script lines; its line breaks separate them. The screen line takes
    // both ends of the allowed range, 16384 and 1.
    ASSERT_TRUE(runner.loadScript(R"({"at": 0, "do": "set_pref", "key": "high", "int": 2147483647}
{"at": 0, "do": "set_pref", "key": "low", "int": -2147483648}
{"at": 0, "do": "set_pref", "key": "big", "float": 3.4e38}
{"at": 0, "do": "key_down", "key": "left shift"}
{"at": 0, "do": "screen", "width": 16384, "height": 1})"));
    // One frame is enough, as every line is set for frame 0.
    ASSERT_TRUE(runner.run(1));
    EXPECT_EQ(world.engine().prefs().getInt("high"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the plain negative
    // literal would have a wider type.
    EXPECT_EQ(world.engine().prefs().getInt("low"), -2147483647 - 1);
    // 3.4e38 lies just under the largest float, about 3.4028e38, so it must be stored, not refused
    // like 1e39 above.
    EXPECT_EQ(world.engine().prefs().getFloat("big"), 3.4e38f);
}

// If each dump carried the ones before it, the size would double every time: the second holds one,
// the third holds two that already overlap, and the sixteenth would be about 2^15 = 32768 times
// the first.
TEST(ScriptInputTest, ADumpNeverHoldsEarlierDumps) {
    EngineFixture world;
    world.load("Empty", R"({"objects": [{"name": "Thing"}]})");
    HeadlessRunner runner(world.engine());
    std::string script;
    for (int frame = 0; frame < 16; ++frame) {
        script += R"({"at": )" + std::to_string(frame) + R"(, "do": "dump"})" + "\n";
    }
    ASSERT_TRUE(runner.loadScript(script));
    // Runs frames 0 to 15, the last of which asks for the sixteenth dump.
    ASSERT_TRUE(runner.run(16));
    const json dump = runner.dumpState();
    ASSERT_EQ(dump.at("outputs").size(), 16u);
    for (const json& earlier : dump.at("outputs")) {
        // The member must be there but empty, since at() throws on a missing key.
        EXPECT_TRUE(earlier.at("outputs").empty()) << "dump at frame " << earlier.at("frame");
    }
    const std::size_t first = dump.at("outputs").front().dump().size();
    const std::size_t last = dump.at("outputs").back().dump().size();
    // Twice the first leaves room for small growth, such as a frame number going from one digit to
    // two, but not for even one nested dump.
    EXPECT_LT(last, first * 2) << "the sixteenth dump is about the size of the first";
}

} // namespace
} // namespace orbit::test
