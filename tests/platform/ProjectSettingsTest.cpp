// Project settings: values out of range are refused with a clear error and the defaults stay; a physics step
// too short for the frame can never make a frame run without end.

#include "platform/ProjectSettings.h"

#include "platform/Time.h"
#include "platform/scene/Reflection.h"
#include "support/EngineFixture.h"
#include "support/ShippedSim.h"
#include "support/TestEngine.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace orbit::test {

/// Counts fixed steps.
class StepCounter : public Behaviour {
public:
    // Public because the step cap test reads it after a frame and sets it back to zero before the
    // next, while the default step test lets it add up over all its frames.
    int steps = 0;
    void FixedUpdate() override { ++steps; }
    // The empty body describes no members to reflection; the tests reach the counter directly
    // through the component reference.
    static void Describe(TypeBuilder<StepCounter>&) {}
};
ORBIT_REGISTER_COMPONENT(StepCounter);

namespace {

struct BadSettings {
    const char* name;
    const char* text;
    const char* fragment; ///< must appear in the error
};

/// Each bad field beside a good one: the bad one keeps its default with a line naming it, the good one loads.
TEST(ProjectSettingsTest, ABadFieldKeepsItsDefaultWithALineNamingItAndTheRestLoad) {
    struct Case {
        const char* name;
        const char* bad;      ///< one member with a bad value
        const char* fragment; ///< must appear in the problem line
        // It is -1 where the bad key was the one carrying "Characters": a given layers object
        // replaces the default names, so no layer has that name afterwards. Where the key 8 is
        // good but its value is not a text, layer 8 keeps its default name and the result stays 8.
        int characters;       ///< the "Characters" layer afterwards
    };
    // The layers cases all name layer 9 "AimPlane" as well, since the checks below expect that
    // name at 9 whatever the case. Some values are picked for the limits of their types: -1e39
    // lies beyond the largest float, about 3.4e38, 1e-40 is below the smallest normal float, and
    // 99999999999 does not fit a 32-bit int.
    const Case cases[] = {
        {"step far too short", R"("physics": {"fixedTimestep": 1e-40})",
         "physics.fixedTimestep must be a number from 0.001 to 0.1", 8},
        {"step of a microsecond", R"("physics": {"fixedTimestep": 1e-6})", "physics.fixedTimestep must be",
         8},
        {"step of zero", R"("physics": {"fixedTimestep": 0})", "physics.fixedTimestep must be", 8},
        {"step of an hour", R"("physics": {"fixedTimestep": 3600})", "physics.fixedTimestep must be", 8},
        {"step as text", R"("physics": {"fixedTimestep": "0.02"})", "physics.fixedTimestep must be", 8},
        {"gravity beyond a float", R"("physics": {"gravity": [0, -1e39, 0]})", "physics.gravity must be", 8},
        {"gravity with two axes", R"("physics": {"gravity": [0, -9.81]})",
         "physics.gravity must be [x, y, z]", 8},
        {"layer key not a number", R"("layers": {"eight": "Characters", "9": "AimPlane"})",
         "layer number \"eight\" is not a number 0..31", -1},
        {"layer key with trailing text", R"("layers": {"8x": "Characters", "9": "AimPlane"})",
         "layer number \"8x\"", -1},
        {"layer key out of range", R"("layers": {"32": "Characters", "9": "AimPlane"})",
         "layer number \"32\"", -1},
        {"layer key beyond an int", R"("layers": {"99999999999": "Characters", "9": "AimPlane"})",
         "layer number \"99999999999\"", -1},
        {"layer named by a number", R"("layers": {"8": 8, "9": "AimPlane"})",
         "layer 8 must be named by a text", 8},
        {"tags not a list", R"("tags": "Player")", "tags must be a list of texts", 8},
        {"tag not a text", R"("tags": ["Player", 3])", "tags must be a list of texts", 8},
        {"physics not an object", R"("physics": 0.02)", "physics must be an object", 8},
        {"query-only layers not a list", R"("physics": {"queryOnlyLayers": "AimPlane"})",
         "physics.queryOnlyLayers must be a list of layer names", 8},
        {"query-only layer that does not exist", R"("physics": {"queryOnlyLayers": ["AimPlane", "Nowhere"]})",
         "physics.queryOnlyLayers must list names of layers", 8},
        {"query-only layer by number", R"("physics": {"queryOnlyLayers": [9]})",
         "physics.queryOnlyLayers must list names of layers", 8},
        {"server address not a text", R"("server": {"url": 8765, "timeUrl": "http://clock"})",
         "server.url must be a text", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The good member must have another key than the bad one, or the object would hold
        // "server" twice. The server case therefore gets a physics member here and brings its good
        // timeUrl inside its own bad text, so the check on serverTimeUrl holds for it too.
        const std::string good = std::string(c.bad).starts_with("\"server\"")
                                     ? R"("physics": {"fixedTimestep": 0.01})"
                                     : R"("server": {"timeUrl": "http://clock"})";
        dir.write("settings.json", "{" + std::string(c.bad) + ", " + good + "}");
        ProjectSettings settings;
        const std::vector<std::string> problems = settings.load(dir.path() / "settings.json");
        // Must be an ASSERT: the next lines index problems[0], which does not exist in an empty
        // list. Exactly one line is expected, so a single bad field may not be reported twice or
        // set off a second complaint.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("settings.json: "), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.fragment), std::string::npos) << problems[0];
        EXPECT_EQ(settings.serverTimeUrl, "http://clock") << "the good field loads";
        EXPECT_EQ(settings.serverUrl, "http://127.0.0.1:8765");
        EXPECT_FLOAT_EQ(settings.gravity.y, -9.81f);
        EXPECT_EQ(settings.layerByName("Characters"), c.characters);
        EXPECT_EQ(settings.layerByName("AimPlane"), 9);
        EXPECT_TRUE(settings.hasTag("Player")) << "the tags the game's scenes use are there";
        // Bit n of the mask stands for layer n, so layer 9 alone is 1u << 9, or 512.
        EXPECT_EQ(settings.queryOnlyLayers, 1u << 9) << "the aiming plane's layer stays query-only";
    }
}

TEST(ProjectSettingsTest, QueryOnlyLayersAreReadByNameAndFollowTheAimingPlanesName) {
    struct Case {
        const char* name;
        const char* text;
        std::uint32_t expected;
    };
    // An empty list and a missing one differ: the empty list clears the mask to 0, while without
    // the member the mask follows whichever layer is named "AimPlane", here bit 20. The first case
    // names no layers itself, so it also relies on the defaults having "Ground" at 10 and
    // "Scenery" at 11.
    const Case cases[] = {
        {"two layers", R"({"physics": {"queryOnlyLayers": ["Ground", "Scenery"]}})", (1u << 10) | (1u << 11)},
        {"none", R"({"physics": {"queryOnlyLayers": []}})", 0},
        {"not given, with the aiming plane numbered anew",
         R"({"layers": {"8": "Characters", "20": "AimPlane"}})", 1u << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("settings.json", c.text);
        ProjectSettings settings;
        EXPECT_TRUE(settings.load(dir.path() / "settings.json").empty());
        EXPECT_EQ(settings.queryOnlyLayers, c.expected);
    }
}

TEST(ProjectSettingsTest, AnEmptyOrTruncatedFileLeavesTheSettingsTheGameShipsWith) {
    ProjectSettings shipped;
    // The shipped file is the reference for the defaults built into ProjectSettings. A change to
    // its tags, layer names or fixed step must be made in those defaults too, or the comparisons
    // below fail.
    ASSERT_TRUE(
        shipped.load(std::filesystem::path(ORBIT_DATA_DIR) / "resources" / "ProjectSettings.json").empty());
    const std::string whole = R"({"tags": ["Player"], "physics": {"fixedTimestep": 0.01}})";
    // Half of the 56 characters ends inside the key "physics", after a complete tags list, yet the
    // file is refused as a whole and not read up to the cut. The last text is valid JSON but an
    // array, which is refused in the same way.
    for (const std::string& text :
         {std::string(), whole.substr(0, whole.size() / 2), std::string("[1, 2]")}) {
        SCOPED_TRACE(text);
        TempDir dir;
        dir.write("settings.json", text);
        ProjectSettings settings;
        const std::vector<std::string> problems = settings.load(dir.path() / "settings.json");
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("every setting keeps its default"), std::string::npos) << problems[0];
        EXPECT_EQ(settings.tags(), shipped.tags());
        // Goes through all 32 layer numbers, so a name present on one side and absent on the other
        // is found as well.
        for (int layer = 0; layer < 32; ++layer) {
            EXPECT_EQ(settings.layerName(layer), shipped.layerName(layer)) << layer;
        }
        EXPECT_FLOAT_EQ(settings.fixedTimestep, shipped.fixedTimestep);
    }
}

/// The shipped game on a data folder whose settings or one material is damaged: Main still loads and runs,
/// and the log names what was wrong.
TEST(ProjectSettingsTest, TheShippedGameStartsOnDamagedSettingsAndADamagedMaterial) {
    namespace fs = std::filesystem;
    const fs::path shipped = ORBIT_DATA_DIR;
    const std::string settings = [&] {
        std::ifstream in(shipped / "resources" / "ProjectSettings.json");
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }();
    struct Case {
        const char* name;
        // Written as it stands, so an empty text makes an empty file; unlike wall, it does not
        // fall back to the shipped one.
        std::string settings;
        std::string wall; ///< the wall material's text; empty: the shipped one
        const char* logged;
    };
    const Case cases[] = {
        {"empty settings", "", "",
         "ProjectSettings.json: not a JSON object; every setting keeps its default"},
        {"truncated settings", settings.substr(0, settings.size() / 2), "",
         "every setting keeps its default"},
        {"one bad setting", R"({"physics": {"fixedTimestep": "fast"}})", "",
         "physics.fixedTimestep must be a number from 0.001 to 0.1; the default is kept"},
        {"truncated wall material", settings, R"({"shader": "Lit", "col)",
         "Wall.json): not valid JSON; a plain stand-in material is drawn instead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        fs::create_directory_symlink(shipped / "scenes", data.path() / "scenes");
        for (const auto& entry : fs::directory_iterator(shipped / "resources" / "Materials")) {
            // A damaged Wall.json must not be linked first: opening a link for writing changes the
            // file it points to, which here is the shipped material.
            if (entry.path().filename() != "Wall.json" || c.wall.empty()) {
                fs::create_directories(data.path() / "resources" / "Materials");
                fs::create_symlink(entry.path(),
                                   data.path() / "resources" / "Materials" / entry.path().filename());
            }
        }
        if (!c.wall.empty()) {
            data.write("resources/Materials/Wall.json", c.wall);
        }
        data.write("resources/ProjectSettings.json", c.settings);
        const SimRun run =
            runShippedSim(data, "--scene Main --frames 90 --data '" + data.path().string() + "'");
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.dump.at("scene"), "Main");
        // The error lines are joined so that the expected text may stand in any of them, and a
        // failing check prints them all.
        std::string errors;
        for (const auto& line : run.dump.at("log")) {
            if (line.at("level") == "error") {
                errors += line.at("text").get<std::string>() + "\n";
            }
        }
        EXPECT_NE(errors.find(c.logged), std::string::npos) << errors;
        // The expected message is not enough: an error saying that something "was not loaded"
        // fails the case as well.
        EXPECT_EQ(errors.find("was not loaded"), std::string::npos) << errors;
    }
}

TEST(ProjectSettingsTest, TheShippedSettingsLoad) {
    ProjectSettings settings;
    ASSERT_TRUE(
        settings.load(std::filesystem::path(ORBIT_DATA_DIR) / "resources" / "ProjectSettings.json").empty());
    EXPECT_FLOAT_EQ(settings.fixedTimestep, 0.02f);
    EXPECT_EQ(settings.layerByName("AimPlane"), 9);
}

TEST(FixedStepCapTest, ASlowFrameRunsAtMostTheCapAndDropsTheBacklogWithOneWarning) {
    TempDir dir;
    // 0.001 is the shortest step the settings accept, so it gives the most steps for a frame of a
    // given length.
    dir.write("resources/ProjectSettings.json", R"({"physics": {"fixedTimestep": 0.001}})");
    EngineConfig config;
    config.dataDir = dir.path();
    // The engine owns the scene and with it the counter, so the reference below is valid only
    // while the engine lives. The folder is declared earlier and therefore outlives both.
    const std::unique_ptr<Engine> engine = makeTestEngine(std::move(config));
    auto& counter = engine->scene().createObject("Counter").addComponent<StepCounter>();

    const std::string warning = "physics cannot keep up";
    for (int frame = 0; frame < 20; ++frame) {
        counter.steps = 0;
        engine->frame(Time::kMaxFrameTime);
        // The count alone cannot show that the backlog was dropped, because a backlog carried over
        // would fill the next frame up to the cap too; the comparison of the two clocks does.
        EXPECT_EQ(counter.steps, Time::kMaxFixedStepsPerFrame) << "frame " << frame;
        // The backlog is gone: fixed time trails game time by less than one step.
        EXPECT_LT(engine->time().time() - engine->time().fixedTime(), 0.001 + 1e-9);
    }
    // All twenty frames hit the cap, so a warning given per frame would count 20 here.
    std::size_t warnings = 0;
    for (const LogLine& line : engine->log().lines()) {
        warnings += line.text.find(warning) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1u);

    // Frames it can keep up with run every step that is due.
    counter.steps = 0;
    // 0.01 s at 0.001 s a step makes ten steps. The remainder of less than one step from the frame
    // before can, with rounding, complete an eleventh; a kept backlog would give far more.
    engine->frame(0.01f);
    EXPECT_GE(counter.steps, 10);
    EXPECT_LE(counter.steps, 11);
}

TEST(FixedStepCapTest, TheLongestFrameAtTheDefaultStepDropsNothing) {
    EngineFixture world;
    auto& counter = world.scene().createObject("Counter").addComponent<StepCounter>();
    world.frames(30, Time::kMaxFrameTime);
    // The count runs over all thirty frames: 500 steps of 0.02 s are 10 s, a third of a second per
    // frame. That is 16 or 17 steps in a frame, so the cap must not be set below 17.
    EXPECT_EQ(counter.steps, 500);
    EXPECT_TRUE(world.linesStartingWith("physics cannot keep up").empty());
}

} // namespace
} // namespace orbit::test
