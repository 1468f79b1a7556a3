// Project settings: values out of range are refused with a clear error and the defaults stay; a physics step
// too short for the frame can never make a frame run without end.

#include "platform/ProjectSettings.h"

#include "platform/Time.h"
#include "platform/scene/Reflection.h"
#include "support/EngineFixture.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orbit::test {

/// Counts fixed steps.
class StepCounter : public Behaviour {
public:
    // Public so that a test can set it back to zero between frames and read the steps of one frame
    // alone.
    int steps = 0;
    void FixedUpdate() override { ++steps; }
    // Left empty, so the step count is not described to reflection; the tests read it straight
    // from the component.
    static void Describe(TypeBuilder<StepCounter>&) {}
};
ORBIT_REGISTER_COMPONENT(StepCounter);

namespace {

// One settings text that must be refused: the name labels a failure, and the text is the whole
// content of the file.
struct BadSettings {
    const char* name;
    const char* text;
    const char* fragment; ///< must appear in the error
};

TEST(ProjectSettingsTest, OutOfRangeOrMistypedValuesAreRefusedAndTheDefaultsKept) {
    const std::vector<BadSettings> cases = {
        {"step far too short", R"({"physics": {"fixedTimestep": 1e-40}})",
         "physics.fixedTimestep must be a number from 0.001 to 0.1"},
        {"step of a microsecond", R"({"physics": {"fixedTimestep": 1e-6}})", "physics.fixedTimestep must be"},
        {"step of zero", R"({"physics": {"fixedTimestep": 0}})", "physics.fixedTimestep must be"},
        {"step of an hour", R"({"physics": {"fixedTimestep": 3600}})", "physics.fixedTimestep must be"},
        {"step as text", R"({"physics": {"fixedTimestep": "0.02"}})", "physics.fixedTimestep must be"},
        {"gravity beyond a float", R"({"physics": {"gravity": [0, -1e39, 0]}})", "physics.gravity must be"},
        {"gravity with two axes", R"({"physics": {"gravity": [0, -9.81]}})",
         "physics.gravity must be [x, y, z]"},
        {"layer key not a number", R"({"layers": {"eight": "Characters"}})",
         "layer number \"eight\" is not a number 0..31"},
        {"layer key with trailing text", R"({"layers": {"8x": "Characters"}})", "layer number \"8x\""},
        {"layer key out of range", R"({"layers": {"32": "Characters"}})", "layer number \"32\""},
        {"layer key beyond an int", R"({"layers": {"99999999999": "Characters"}})",
         "layer number \"99999999999\""},
        {"layer named by a number", R"({"layers": {"8": 8}})", "layer 8 must be named by a text"},
        {"tags not a list", R"({"tags": "Player"})", "tags must be a list of texts"},
        {"tag not a text", R"({"tags": ["Player", 3]})", "tags must be a list of texts"},
        {"physics not an object", R"({"physics": 0.02})", "physics must be an object"},
    };
    // Each row gets its own directory and a new ProjectSettings, so nothing left by one row can
    // hide or cause a failure in the next.
    for (const BadSettings& bad : cases) {
        SCOPED_TRACE(bad.name);
        TempDir dir;
        dir.write("settings.json", bad.text);
        ProjectSettings settings;
        const Status status = settings.load(dir.path() / "settings.json");
        // An ASSERT because the lines below read the error text; a row that is wrongly accepted
        // ends the whole test and the later rows do not run.
        ASSERT_FALSE(status);
        EXPECT_NE(status.error().find("settings.json: "), std::string::npos) << status.error();
        EXPECT_NE(status.error().find(bad.fragment), std::string::npos) << status.error();
        EXPECT_FLOAT_EQ(settings.fixedTimestep, 0.02f);
        EXPECT_FLOAT_EQ(settings.gravity.y, -9.81f);
        // A refused layer must not be half applied: if the key "8x" were read as its leading 8,
        // Characters would become layer 8 and this would not be -1.
        EXPECT_EQ(settings.layerByName("Characters"), -1);
    }
}

// Loads the real data file, so changing its timestep or the number of the AimPlane layer means
// changing these expectations too.
TEST(ProjectSettingsTest, TheShippedSettingsLoad) {
    ProjectSettings settings;
    ASSERT_TRUE(settings.load(std::filesystem::path(ORBIT_DATA_DIR) / "resources" / "ProjectSettings.json"));
    EXPECT_FLOAT_EQ(settings.fixedTimestep, 0.02f);
    EXPECT_EQ(settings.layerByName("AimPlane"), 9);
}

TEST(FixedStepCapTest, ASlowFrameRunsAtMostTheCapAndDropsTheBacklogWithOneWarning) {
    TempDir dir;
    // The engine takes its settings from this path under dataDir, so the file must be written
    // before the engine is made. 0.001 is the shortest step the range check accepts, which gives
    // the most steps per frame.
    dir.write("resources/ProjectSettings.json", R"({"physics": {"fixedTimestep": 0.001}})");
    EngineConfig config;
    config.dataDir = dir.path();
    const std::unique_ptr<Engine> engine = makeTestEngine(std::move(config));
    auto& counter = engine->scene().createObject("Counter").addComponent<StepCounter>();

    const std::string warning = "physics cannot keep up";
    for (int frame = 0; frame < 20; ++frame) {
        counter.steps = 0;
        engine->frame(Time::kMaxFrameTime);
        // A frame of a third of a second holds about 333 steps of 0.001 s, more than the cap, so
        // exactly the cap must run.
        EXPECT_EQ(counter.steps, Time::kMaxFixedStepsPerFrame) << "frame " << frame;
        // The backlog is gone: fixed time trails game time by less than one step.
        EXPECT_LT(engine->time().time() - engine->time().fixedTime(), 0.001 + 1e-9);
    }
    std::size_t warnings = 0;
    for (const LogLine& line : engine->log().lines()) {
        warnings += line.text.find(warning) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1u);

    // Frames it can keep up with run every step that is due.
    counter.steps = 0;
    // 0.01 s holds ten steps of 0.001 s; a remainder of less than one step from the earlier frames
    // can make an eleventh due.
    engine->frame(0.01f);
    EXPECT_GE(counter.steps, 10);
    EXPECT_LE(counter.steps, 11);
}

TEST(FixedStepCapTest, TheLongestFrameAtTheDefaultStepDropsNothing) {
    EngineFixture world;
    auto& counter = world.scene().createObject("Counter").addComponent<StepCounter>();
    // Thirty frames of a third of a second make 10 s, which is 500 steps of 0.02 s. One such frame
    // needs 16 or 17 steps, so a cap below 17 would fail here.
    world.frames(30, Time::kMaxFrameTime);
    EXPECT_EQ(counter.steps, 500);
    EXPECT_TRUE(world.linesStartingWith("physics cannot keep up").empty());
}

} // namespace
} // namespace orbit::test
