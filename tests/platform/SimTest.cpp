// The headless runner end to end: the built orbitsling-sim binary on a data folder of test scenes, driven
// by a script, read back through its JSON dump and its exit code.

#include "support/EngineFixture.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace orbit::test {
namespace {

using json = nlohmann::json;

// A file that was not written reads as empty text, so the searches below fail and json::parse
// throws instead of a check passing by accident.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Single quotes make the shell take spaces and other special characters literally. This holds for
// paths that have no single quote of their own.
std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

struct SimRun {
    // Stays -1 when the command did not end with a normal exit, a value no real exit code can
    // have.
    int exitCode = -1;
    std::string errors; ///< what the sim wrote to standard error
};

/// A data folder with the project's settings and the test scenes (EngineCheck, Second, Broken).
class SimTest : public ::testing::Test {
protected:
    // Scenes come from the test fixtures but the settings from the real data folder, so a change
    // to the project's settings reaches these tests too.
    void SetUp() override {
        const std::filesystem::path fixtures =
            std::filesystem::path(ORBIT_TEST_DIR) / "platform/fixtures/sim";
        for (const auto& entry : std::filesystem::directory_iterator(fixtures / "scenes")) {
            data.write(std::filesystem::path("scenes") / entry.path().filename(), readFile(entry.path()));
        }
        data.write("resources/ProjectSettings.json",
                   readFile(std::filesystem::path(ORBIT_DATA_DIR) / "resources/ProjectSettings.json"));
    }

    /// `extra` options go after the standard ones, so they can replace them.
    SimRun run(const std::string& script, const std::string& scene = "EngineCheck",
               const std::string& extra = "") {
        // Each run overwrites the script and stderr files in the test's own folder, so a result
        // must be read before the next run; errors is copied out for that reason.
        data.write("script.jsonl", script);
        // A shell runs this, which is what makes the redirection work. Callers may put one of
        // their own into extra, as the CPU test does for standard output. Unless the script quits
        // earlier, a run lasts 20 frames.
        const std::string command = quoted(ORBIT_SIM_PATH) + " --data " + quoted(data.path()) + " --scene " +
                                    scene + " --frames 20 --script " + quoted(data.path() / "script.jsonl") +
                                    " --dump " + quoted(dumpFile()) + " --prefs " +
                                    quoted(data.path() / "prefs.json") + " " + extra + " 2> " +
                                    quoted(data.path() / "stderr.txt");
        // std::system returns a wait status, not the exit code: on Linux an exit with 3 arrives as
        // 768, and WEXITSTATUS gets the 3 back.
        const int status = std::system(command.c_str());
        SimRun result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.errors = readFile(data.path() / "stderr.txt");
        return result;
    }

    // The same path for every run of a test, so a dump from an earlier run stays until it is
    // replaced or removed.
    std::filesystem::path dumpFile() const { return data.path() / "dump.json"; }

    TempDir data;
};

// Looks up the full path, "Ship/Nozzle" and not "Nozzle". The pointer leads into dump and is good
// only as long as dump lives; a path that is not there gives nullptr, so check before use.
const json* objectAt(const json& dump, const std::string& path) {
    for (const json& object : dump.at("objects")) {
        if (object.at("path") == path) {
            return &object;
        }
    }
    return nullptr;
}

// Compared with a small tolerance because positions may come from float arithmetic through parents
// and rotations.
void expectPosition(const json& object, float x, float y, float z) {
    const json& p = object.at("position");
    EXPECT_NEAR(p.at(0).get<float>(), x, 1e-5f) << object.at("path");
    EXPECT_NEAR(p.at(1).get<float>(), y, 1e-5f) << object.at("path");
    EXPECT_NEAR(p.at(2).get<float>(), z, 1e-5f) << object.at("path");
}

TEST_F(SimTest, ScriptedRunDumpsFramesTimeSceneObjectsPreferencesAndLog) {
    // The lines span the run: preferences at frames 0 and 1, a dump at 2 while the first scene is
    // active, a load that fails at 3, one that works at 4, and the end at 6.
    const SimRun result = run(R"({"at": 0, "do": "set_pref", "key": "volume", "float": 0.5}
{"at": 0, "do": "set_pref", "key": "coins", "int": 12}
{"at": 1, "do": "set_pref", "key": "name", "string": "Ada"}
{"at": 2, "do": "dump"}
{"at": 3, "do": "load_scene", "name": "Broken"}
{"at": 4, "do": "load_scene", "name": "Second"}
{"at": 6, "do": "quit"}
)");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const json dump = json::parse(readFile(dumpFile()));

    EXPECT_EQ(dump.at("frame"), 6) << "the quit comes before frame 6 runs";
    // Frames 0 to 5 ran, six steps of 1/60 second.
    EXPECT_NEAR(dump.at("time").get<double>(), 0.1, 1e-6);
    EXPECT_EQ(dump.at("scene"), "Second");
    // The list is sorted by key, not by the order of setting: volume was set first but comes last.
    // Arrays compare in order, so a different order would fail.
    const json expectedPrefs = json::parse(R"([{"key": "coins", "kind": "int", "value": 12},
                                               {"key": "name", "kind": "string", "value": "Ada"},
                                               {"key": "volume", "kind": "float", "value": 0.5}])");
    EXPECT_EQ(dump.at("prefs"), expectedPrefs);
    ASSERT_EQ(dump.at("objects").size(), 1u);
    expectPosition(dump.at("objects").at(0), 0, 5, 0);
    EXPECT_EQ(dump.at("objects").at(0).at("path"), "Station");

    // The dump asked for at frame 2 shows the first scene.
    ASSERT_EQ(dump.at("outputs").size(), 1u);
    const json& early = dump.at("outputs").at(0);
    EXPECT_EQ(early.at("frame"), 2);
    EXPECT_EQ(early.at("scene"), "EngineCheck");
    // Includes the name set at frame 1, so the dump reflects the lines run before it.
    EXPECT_EQ(early.at("prefs").size(), 3u);
    const json* ship = objectAt(early, "Ship");
    const json* nozzle = objectAt(early, "Ship/Nozzle");
    const json* hidden = objectAt(early, "Hidden");
    // A fatal check, because the pointers are dereferenced right after it.
    ASSERT_TRUE(ship && nozzle && hidden);
    expectPosition(*ship, 1, 2, 3);
    // One metre behind a ship that faces +X.
    expectPosition(*nozzle, 0, 2, 3);
    EXPECT_EQ(ship->at("tag"), "Player");
    EXPECT_EQ(hidden->at("active"), false);
    EXPECT_EQ(hidden->at("layerName"), "Ground");

    // The broken scene was reported and the run went on.
    std::string errors;
    // Collects the error lines into one text, so the searches below do not depend on their order
    // or on other messages in between.
    for (const json& line : dump.at("log")) {
        if (line.at("level") == "error") {
            errors += line.at("text").get<std::string>() + "\n";
        }
    }
    EXPECT_NE(errors.find("Scene 'Broken' was not loaded; the current scene keeps running"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("Broken.json: not valid JSON"), std::string::npos) << errors;

    // The preferences reached their file.
    const std::string prefs = readFile(data.path() / "prefs.json");
    EXPECT_NE(prefs.find("coins"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("Ada"), std::string::npos) << prefs;
}

TEST_F(SimTest, BadScriptLineStopsTheRunWithExitCode3NamingTheLine) {
    struct Case {
        const char* name;
        const char* script;
        const char* message;
        bool dumped; ///< a line that fails while running still leaves the dump
    };
    const Case cases[] = {
        {"unknown action", "{\"at\": 0, \"do\": \"dump\"}\n{\"at\": 1, \"do\": \"fly\"}\n",
         "script line 2: unknown action 'fly'", false},
        {"not JSON after a blank line", "{\"at\": 0, \"do\": \"dump\"}\n\nset coins 3\n",
         "script line 3: not a JSON object", false},
        {"negative frame", "{\"at\": -1, \"do\": \"dump\"}\n", "script line 1: \"at\" must be a frame number",
         false},
        {"no action", "{\"at\": 1}\n", "script line 1: \"do\" must name an action", false},
        {"preference without a value",
         "{\"at\": 0, \"do\": \"dump\"}\n{\"at\": 2, \"do\": \"set_pref\", \"key\": \"k\"}\n",
         "script line 2 (set_pref): give one of", true},
        {"unknown scene", "{\"at\": 3, \"do\": \"load_scene\", \"name\": \"Nowhere\"}\n",
         "script line 1 (load_scene): unknown scene 'Nowhere'", true},
        {"negative time scale", "{\"at\": 1, \"do\": \"time_scale\", \"value\": -1}\n",
         "script line 1 (time_scale): \"value\" must be a time scale from 0 to 100", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dumpFile());
        const SimRun result = run(c.script);
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        EXPECT_EQ(std::filesystem::exists(dumpFile()), c.dumped);
    }
}

TEST_F(SimTest, TheTimeScaleSlowsGameTimeAndTheDumpShowsItWithThePhysicsStepAndMasterVolume) {
    // With no quit in the script, the run goes through all 20 frames, 0 to 19.
    const SimRun result = run(R"({"at": 0, "do": "dump"}
{"at": 10, "do": "time_scale", "value": 0.5}
{"at": 16, "do": "time_scale", "value": 0}
)");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const json dump = json::parse(readFile(dumpFile()));

    // Asked for at frame 0, before any change of scale, so it shows the starting values.
    const json& before = dump.at("outputs").at(0).at("engine");
    EXPECT_EQ(before.at("timeScale"), 1.0);
    EXPECT_NEAR(before.at("fixedDeltaTime").get<double>(), 0.02, 1e-7);
    EXPECT_EQ(before.at("masterVolume"), 1.0);
    EXPECT_TRUE(before.at("cameras").empty()) << "the test scene has no camera";
    // Ten frames at full speed, six at half speed, then four with time standing still.
    EXPECT_NEAR(dump.at("time").get<double>(), (10 + 6 * 0.5) / 60.0, 1e-6);
    EXPECT_EQ(dump.at("engine").at("timeScale"), 0.0);
}

/// Values a script line gives that the engine cannot run, or that the message misnamed: each case either
/// stops the run naming its line, or is taken and shows in the dump.
TEST_F(SimTest, ScriptValuesAreCheckedAgainstWhatTheEngineCanRun) {
    data.write("scenes/Fx.json",
               R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem"}]}]})");
    struct Case {
        const char* name;
        const char* line;
        const char* message; ///< the error, or nothing when the line is taken
        int maxParticles;    ///< the field's value in the dump when taken
    };
    const Case cases[] = {
        {"time scale of 1e10", R"({"at": 1, "do": "time_scale", "value": 1e10})",
         "script line 1 (time_scale): \"value\" must be a time scale from 0 to 100", 0},
        {"time scale past the float range", R"({"at": 1, "do": "time_scale", "value": 1e39})",
         "script line 1 (time_scale): \"value\" must be a time scale from 0 to 100", 0},
        {"time scale just past the most", R"({"at": 1, "do": "time_scale", "value": 100.5})",
         "must be a time scale from 0 to 100", 0},
        {"the smallest int", R"({"at": 1, "do": "set_field", "component": "ParticleSystem",
            "field": "maxParticles", "value": -2147483648})",
         nullptr, -2147483647 - 1},
        {"the largest int", R"({"at": 1, "do": "set_field", "component": "ParticleSystem",
            "field": "maxParticles", "value": 2147483647})",
         nullptr, 2147483647},
        {"one past the largest int", R"({"at": 1, "do": "set_field", "component": "ParticleSystem",
            "field": "maxParticles", "value": 2147483648})",
         "2147483648 is out of range", 0},
        {"one past the smallest int", R"({"at": 1, "do": "set_field", "component": "ParticleSystem",
            "field": "maxParticles", "value": -2147483649})",
         "-2147483649 is out of range", 0},
        {"a fraction for an int", R"({"at": 1, "do": "set_field", "component": "ParticleSystem",
            "field": "maxParticles", "value": 1.5})",
         "field 'maxParticles': must be a whole number", 0},
        {"a preference with two values", R"({"at": 1, "do": "set_pref", "key": "k", "int": 1, "float": 2})",
         "script line 1 (set_pref): give only one of", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dumpFile());
        std::string line = c.line;
        std::erase(line, '\n');
        const SimRun result = run(line + "\n", "Fx");
        if (c.message == nullptr) {
            ASSERT_EQ(result.exitCode, 0) << result.errors;
            const json dump = json::parse(readFile(dumpFile()));
            const json& fields = dump.at("objects").at(0).at("components").at(0).at("fields");
            EXPECT_EQ(fields.at("maxParticles").get<int>(), c.maxParticles);
        } else {
            EXPECT_EQ(result.exitCode, 3);
            EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        }
    }
}

TEST_F(SimTest, TextThatIsNotUtf8IsWrittenEscapedAndTheDumpStillComes) {
    // A name stored as it arrived, and a scene file with a stray byte the parser's message quotes.
    data.write("prefs.json",
               R"({"format":"orbitsling-prefs","version":1,"values":{"PlayerName":{"bytes":"41ff42"}}})");
    data.write("scenes/Stray.json", std::string("{\"objects\": [\xff]}"));
    const SimRun result = run(R"({"at": 1, "do": "load_scene", "name": "Stray"}
{"at": 2, "do": "dump"}
)");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const std::string text = readFile(dumpFile());
    const json dump = json::parse(text);
    bool nameShown = false;
    for (const json& pref : dump.at("prefs")) {
        nameShown = nameShown || (pref.at("key") == "PlayerName" && pref.at("value") == "A\\xffB");
    }
    EXPECT_TRUE(nameShown) << dump.at("prefs");
    bool strayShown = false;
    for (const json& line : dump.at("log")) {
        const std::string lineText = line.at("text").get<std::string>();
        strayShown = strayShown || (lineText.find("Stray.json") != std::string::npos &&
                                    lineText.find("\\xff") != std::string::npos);
    }
    EXPECT_TRUE(strayShown) << dump.at("log");
    EXPECT_EQ(dump.at("outputs").at(0).at("frame"), 2);
}

TEST_F(SimTest, ManyDumpsComeOutAsOneDocumentWithEveryDumpInOrder) {
    std::string script;
    for (int frame = 0; frame < 20; ++frame) {
        script += R"({"at": )" + std::to_string(frame) + R"(, "do": "dump"})" + "\n";
        script += R"({"at": )" + std::to_string(frame) +
                  R"(, "do": "set_pref", "key": "k", "string": "line one\nline two"})" + "\n";
    }
    const SimRun result = run(script);
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const std::string text = readFile(dumpFile());
    const json dump = json::parse(text);
    ASSERT_EQ(dump.at("outputs").size(), 20u);
    for (int frame = 0; frame < 20; ++frame) {
        EXPECT_EQ(dump.at("outputs").at(frame).at("frame"), frame);
    }
    EXPECT_EQ(text, dump.dump(1) + "\n") << "the layout is the one the whole document dumps as";
}

TEST_F(SimTest, UnknownStartSceneExitsWithCode1) {
    // An empty script is accepted, as other tests here rely on, so the failure comes from the
    // scene. Its code 1 differs from the 3 of a script error.
    const SimRun result = run("", "Nowhere");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.errors.find("Unknown scene 'Nowhere'"), std::string::npos) << result.errors;
}

TEST_F(SimTest, StartUpErrorsReachTheLogFileAndSaveFailuresReachStderrWithoutOne) {
    // Placed where the standard --prefs option points, so the sim meets broken JSON as it starts.
    // The run must still end with 0.
    data.write("prefs.json", "{ half a save");
    const SimRun logged = run("", "EngineCheck", "--log " + quoted(data.path() / "run.log"));
    EXPECT_EQ(logged.exitCode, 0) << logged.errors;
    EXPECT_NE(readFile(data.path() / "run.log").find("is damaged"), std::string::npos)
        << "the damaged-save error, written before the log had its file, must be in it";

    // A regular file where the save's folder should be makes every save fail, even for root.
    data.write("blocker", "not a folder");
    // The second --prefs replaces the standard one. No --log is given here, so standard error is
    // where the failure must show up, and a failed save does not change the exit code.
    const SimRun unlogged = run(R"({"at": 1, "do": "set_pref", "key": "Crystal", "float": 5})", "EngineCheck",
                                "--prefs " + quoted(data.path() / "blocker" / "prefs.json"));
    EXPECT_EQ(unlogged.exitCode, 0) << unlogged.errors;
    EXPECT_NE(unlogged.errors.find("Cannot save preferences"), std::string::npos) << unlogged.errors;
}

// The start-up benchmark reads this line to know what a start cost up to its first frame.
TEST_F(SimTest, PrintCpuTellsTheCpuTimeUsedOnceTheFramesHaveRun) {
    const std::filesystem::path out = data.path() / "stdout.txt";
    // The redirection travels in extra and catches standard output, while run still sends standard
    // error to its own file.
    const SimRun result = run("", "EngineCheck", "--print-cpu > " + quoted(out));
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    std::istringstream printed(readFile(out));
    std::string name;
    // With nothing printed this stays -1, and a word that is no number makes it 0; both fail the
    // check for more than 0.
    long long microseconds = -1;
    printed >> name >> microseconds;
    // Reads the first word of the output, so the sim must print nothing ahead of this line.
    EXPECT_EQ(name, "cpu_us_after_frames");
    EXPECT_GT(microseconds, 0);
    EXPECT_LT(microseconds, 60'000'000) << "a minute of CPU for 20 frames of a test scene";
}

} // namespace
} // namespace orbit::test
