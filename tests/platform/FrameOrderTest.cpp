// The frame loop's order of calls, and how components that come and go in the middle of a frame fit
// into it: what each one gets at once, what it still gets this frame and what waits for the next.

#include "platform/scene/EngineSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflection.h"
#include "support/EngineFixture.h"
#include "support/TestComponents.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace orbit::test {

/// Marks where the engine systems' slots fall in the frame.
class SlotMarker : public EngineSystem {
public:
    // The brackets set the engine's own slots apart from component calls, so "[physics]" after
    // "FixedUpdate" in the expected lines shows that components take their fixed step before the
    // physics step.
    void frameStart(Engine& engine) override { engine.log().info("[start]"); }
    void physicsStep(Engine& engine, float) override { engine.log().info("[physics]"); }
    void pointerEvents(Engine& engine) override { engine.log().info("[pointer]"); }
    // In the destroy() cases OnDisable and OnDestroy stand before this mark, so objects due for
    // removal are gone by the time the systems' end slot runs.
    void frameEnd(Engine& engine) override { engine.log().info("[end]"); }
    void sceneLoaded(Engine& engine) override { engine.log().info("[loaded]"); }
};

/// Carries out a test case's action from its Update at a chosen frame ("act" marks the moment), and keeps
/// a routine going that marks the routine phase of every frame after its Start ("routine").
class FrameDriver : public Behaviour {
public:
    std::map<std::uint64_t, std::function<void(Scene&)>> actions; ///< by frame number

    // Start runs in frame 1 and the routine reaches its first log line one frame later, which is
    // why the expected lines for frame 1 have no "routine".
    void Start() override { startRoutine(markRoutinePhase()); }
    void Update() override {
        const auto found = actions.find(time().frameCount());
        // A case without an action for this frame still has an entry, and calling an empty
        // std::function would throw std::bad_function_call, so both the lookup and the function
        // are tested.
        if (found != actions.end() && found->second) {
            log().info("act");
            found->second(scene());
        }
    }

    static void Describe(TypeBuilder<FrameDriver>&) {}

private:
    // Never returns by itself; it ends with its component. In the scene load case the driver goes
    // with the old scene, and frame 3 shows no "routine".
    Routine markRoutinePhase() {
        for (;;) {
            co_await NextFrame{};
            log().info("routine");
        }
    }
};
// The scene texts below ask for this type by the string "FrameDriver", so it has to be registered.
// LabelledRecorder and StepCounter are added from code by type and do without.
ORBIT_REGISTER_COMPONENT(FrameDriver);

namespace {

/// A CallRecorder labelled from the start, so its Awake is already logged under the label.
class LabelledRecorder : public CallRecorder {
public:
    // addComponent runs Awake before it returns, so a label set on the returned component would
    // come too late for that call. The label is a member of the base class, hence the assignment
    // in the body and not in the initialiser list.
    explicit LabelledRecorder(std::string name) { label = std::move(name); }
};

// The path must lead to an object with a CallRecorder. The reference holds only until that
// component is removed, so the cases with two actions look it up anew in each frame.
CallRecorder& recorderOf(Scene& scene, std::string_view path) {
    GameObject* object = scene.findObject(path);
    EXPECT_NE(object, nullptr) << path;
    CallRecorder* recorder = object != nullptr ? object->getComponent<CallRecorder>() : nullptr;
    EXPECT_NE(recorder, nullptr) << path;
    return *recorder;
}

/// The log read back as one line per phase: "load: ..." for the initial load, then "N: ..." per frame.
/// Calls of the recorder labelled C show bare ("Update"), other recorders keep their label ("N:Start").
std::vector<std::string> phasesFromLog(const Log& log) {
    // Starting with the load line gives back() an element to append to, even for calls logged
    // before the first frame marker.
    std::vector<std::string> phases{"load:"};
    for (const LogLine& line : log.lines()) {
        // The marker has 8 characters before the number, so "--frame 2" leaves "2" and opens the
        // line "2:".
        if (line.text.starts_with("--frame ")) {
            phases.push_back(line.text.substr(8) + ":");
            continue;
        }
        // "C:Update" is appended as " Update", while "D:Update", "act" and "[end]" go in
        // unchanged.
        phases.back() += " " + (line.text.starts_with("C:") ? line.text.substr(2) : line.text);
    }
    return phases;
}

// Object order in the scene is call order within a phase. With the driver first, its action takes
// place before C's own Update of that frame, so disabling C there already drops that Update.
constexpr const char* kDriverThenC = R"({"objects": [
    {"name": "Driver", "components": [{"type": "FrameDriver"}]},
    {"name": "C", "components": [{"type": "CallRecorder", "label": "C"}]}]})";
// The reverse order: C has had its Update when the driver acts, so "Update" stands before "act"
// and disabling C costs it only the calls from LateUpdate on.
constexpr const char* kCThenDriver = R"({"objects": [
    {"name": "C", "components": [{"type": "CallRecorder", "label": "C"}]},
    {"name": "Driver", "components": [{"type": "FrameDriver"}]}]})";
constexpr const char* kDriverAndEmptyC = R"({"objects": [
    {"name": "Driver", "components": [{"type": "FrameDriver"}]},
    {"name": "C"}]})";
constexpr const char* kDisabledC = R"({"objects": [
    {"name": "Driver", "components": [{"type": "FrameDriver"}]},
    {"name": "C", "components": [{"type": "CallRecorder", "label": "C", "enabled": false}]}]})";
// Here the object is off and not the component, which holds back even Awake until the object is
// activated. The disabled component above does get its Awake at load.
constexpr const char* kInactiveC = R"({"objects": [
    {"name": "Driver", "components": [{"type": "FrameDriver"}]},
    {"name": "C", "active": false, "components": [{"type": "CallRecorder", "label": "C"}]}]})";
// C is active itself but its parent is not, so it stays asleep too. Activating P gives "P:Awake
// Awake P:OnEnable OnEnable": two passes over the subtree, each with the parent first.
constexpr const char* kCUnderInactiveParent = R"({"objects": [
    {"name": "Driver", "components": [{"type": "FrameDriver"}]},
    {"name": "P", "active": false, "components": [{"type": "CallRecorder", "label": "P"}],
     "children": [{"name": "C", "components": [{"type": "CallRecorder", "label": "C"}]}]}]})";
constexpr const char* kNextScene = R"({"objects": [
    {"name": "N", "components": [{"type": "CallRecorder", "label": "N"}]}]})";

// One scene with what is done to it in frames 2 and 3. Frame 1 is left alone, so components that
// are enabled and active at load have had their Start before the first action.
struct FrameCase {
    const char* name;
    const char* scene;
    std::function<void(Scene&)> atFrame2;
    std::function<void(Scene&)> atFrame3;
    std::vector<std::string> expected; ///< one line per phase, as phasesFromLog writes them
};

// Every frame runs 0.02 s, exactly one fixed step.
const std::vector<FrameCase> kFrameCases = {
    {"nothing happens",
     kDriverThenC,
     nullptr,
     nullptr,
     {"load: Awake OnEnable [loaded]",
      "1: [start] Start FixedUpdate [physics] [pointer] Update LateUpdate [end]",
      "2: [start] FixedUpdate [physics] [pointer] Update routine LateUpdate [end]",
      "3: [start] FixedUpdate [physics] [pointer] Update routine LateUpdate [end]"}},
    {"component added in Update: awake and enabled at once, started next frame",
     kDriverAndEmptyC,
     [](Scene& s) { s.findObject("C")->addComponent<LabelledRecorder>("C"); },
     nullptr,
     {"load: [loaded]", "1: [start] [physics] [pointer] [end]",
      "2: [start] [physics] [pointer] act Awake OnEnable routine [end]",
      "3: [start] Start FixedUpdate [physics] [pointer] Update routine LateUpdate [end]"}},
    {"object with a component created in Update",
     kDriverThenC,
     [](Scene& s) { s.createObject("D").addComponent<LabelledRecorder>("D"); },
     nullptr,
     {"load: Awake OnEnable [loaded]",
      "1: [start] Start FixedUpdate [physics] [pointer] Update LateUpdate [end]",
      "2: [start] FixedUpdate [physics] [pointer] act D:Awake D:OnEnable Update routine LateUpdate [end]",
      "3: [start] D:Start FixedUpdate D:FixedUpdate [physics] [pointer] Update D:Update routine LateUpdate "
      "D:LateUpdate [end]"}},
    {"disabled in Update before its own Update",
     kDriverThenC,
     [](Scene& s) { recorderOf(s, "C").setEnabled(false); },
     nullptr,
     {"load: Awake OnEnable [loaded]",
      "1: [start] Start FixedUpdate [physics] [pointer] Update LateUpdate [end]",
      "2: [start] FixedUpdate [physics] [pointer] act OnDisable routine [end]",
      "3: [start] [physics] [pointer] routine [end]"}},
    {"disabled in Update after its own Update",
     kCThenDriver,
     [](Scene& s) { recorderOf(s, "C").setEnabled(false); },
     nullptr,
     {"load: Awake OnEnable [loaded]",
      "1: [start] Start FixedUpdate [physics] [pointer] Update LateUpdate [end]",
      "2: [start] FixedUpdate [physics] [pointer] Update act OnDisable routine [end]",
      "3: [start] [physics] [pointer] routine [end]"}},
    {"disabled, then enabled again the next frame: no second Awake or Start",
     kDriverThenC,
     [](Scene& s) { recorderOf(s, "C").setEnabled(false); },
     [](Scene& s) { recorderOf(s, "C").setEnabled(true); },
     {"load: Awake OnEnable [loaded]",
      "1: [start] Start FixedUpdate [physics] [pointer] Update LateUpdate [end]",
      "2: [start] FixedUpdate [physics] [pointer] act OnDisable routine [end]",
      "3: [start] [physics] [pointer] act OnEnable Update routine LateUpdate [end]"}},
    {"disabled in the scene file: awake only, started once enabled",
     kDisabledC,
     [](Scene& s) { recorderOf(s, "C").setEnabled(true); },
     nullptr,
     {"load: Awake [loaded]", "1: [start] [physics] [pointer] [end]",
      "2: [start] [physics] [pointer] act OnEnable routine [end]",
      "3: [start] Start FixedUpdate [physics] [pointer] Update routine LateUpdate [end]"}},
    {"destroy() in Update: the frame runs out, removal at its end",
     kDriverThenC,
     [](Scene& s) { s.destroy(*s.findObject("C")); },
     nullptr,
     {"load: Awake OnEnable [loaded]",
      "1: [start] Start FixedUpdate [physics] [pointer] Update LateUpdate [end]",
      "2: [start] FixedUpdate [physics] [pointer] act Update routine LateUpdate OnDisable OnDestroy [end]",
      "3: [start] [physics] [pointer] routine [end]"}},
    {"component destroy() in Update",
     kDriverThenC,
     [](Scene& s) { s.destroy(recorderOf(s, "C")); },
     nullptr,
     {"load: Awake OnEnable [loaded]",
      "1: [start] Start FixedUpdate [physics] [pointer] Update LateUpdate [end]",
      "2: [start] FixedUpdate [physics] [pointer] act Update routine LateUpdate OnDisable OnDestroy [end]",
      "3: [start] [physics] [pointer] routine [end]"}},
    {"destroyNow in Update: nothing more for it",
     kDriverThenC,
     [](Scene& s) { s.destroyNow(*s.findObject("C")); },
     nullptr,
     {"load: Awake OnEnable [loaded]",
      "1: [start] Start FixedUpdate [physics] [pointer] Update LateUpdate [end]",
      "2: [start] FixedUpdate [physics] [pointer] act OnDisable OnDestroy routine [end]",
      "3: [start] [physics] [pointer] routine [end]"}},
    {"component destroyNow in Update",
     kDriverThenC,
     [](Scene& s) { s.destroyNow(recorderOf(s, "C")); },
     nullptr,
     {"load: Awake OnEnable [loaded]",
      "1: [start] Start FixedUpdate [physics] [pointer] Update LateUpdate [end]",
      "2: [start] FixedUpdate [physics] [pointer] act OnDisable OnDestroy routine [end]",
      "3: [start] [physics] [pointer] routine [end]"}},
    {"object deactivated, then activated again the next frame",
     kDriverThenC,
     [](Scene& s) { s.findObject("C")->setActive(false); },
     [](Scene& s) { s.findObject("C")->setActive(true); },
     {"load: Awake OnEnable [loaded]",
      "1: [start] Start FixedUpdate [physics] [pointer] Update LateUpdate [end]",
      "2: [start] FixedUpdate [physics] [pointer] act OnDisable routine [end]",
      "3: [start] [physics] [pointer] act OnEnable Update routine LateUpdate [end]"}},
    {"inactive in the scene file: no Awake until activated",
     kInactiveC,
     [](Scene& s) { s.findObject("C")->setActive(true); },
     nullptr,
     {"load: [loaded]", "1: [start] [physics] [pointer] [end]",
      "2: [start] [physics] [pointer] act Awake OnEnable routine [end]",
      "3: [start] Start FixedUpdate [physics] [pointer] Update routine LateUpdate [end]"}},
    {"under an inactive parent: activating the parent awakens the whole subtree before enabling it",
     kCUnderInactiveParent,
     [](Scene& s) { s.findObject("P")->setActive(true); },
     nullptr,
     {"load: [loaded]", "1: [start] [physics] [pointer] [end]",
      "2: [start] [physics] [pointer] act P:Awake Awake P:OnEnable OnEnable routine [end]",
      "3: [start] P:Start Start P:FixedUpdate FixedUpdate [physics] [pointer] P:Update Update routine "
      "P:LateUpdate LateUpdate [end]"}},
    {"scene load asked for in Update: the frame runs out, the load comes first next frame",
     kDriverThenC,
     [](Scene& s) { s.engine().scenes().loadScene("Next"); },
     nullptr,
     {"load: Awake OnEnable [loaded]",
      "1: [start] Start FixedUpdate [physics] [pointer] Update LateUpdate [end]",
      "2: [start] FixedUpdate [physics] [pointer] act Update routine LateUpdate [end]",
      "3: OnDisable OnDestroy N:Awake N:OnEnable [loaded] [start] N:Start N:FixedUpdate [physics] [pointer] "
      "N:Update N:LateUpdate [end]"}},
};

// Runs each case for three frames and compares the complete log, so a missing, extra or misplaced
// call fails it. Example: a component added in frame 2 logs "act Awake OnEnable" there. The Start
// and FixedUpdate phases of that frame are already over, so its Start opens frame 3, followed by
// its first FixedUpdate.
TEST(FrameOrderTest, CallsFollowTheFrameOrderAsComponentsComeAndGoMidFrame) {
    for (const FrameCase& testCase : kFrameCases) {
        SCOPED_TRACE(testCase.name);
        EngineFixture world;
        // Added before the load; otherwise the marker would miss sceneLoaded and the first line
        // would lack "[loaded]".
        world.engine().addSystem(std::make_unique<SlotMarker>());
        world.addScene("Next", kNextScene);
        world.load("Case", testCase.scene);
        // The pointer is used only before the first frame. The scene load case removes the driver
        // with its scene in frame 3.
        FrameDriver* driver = world.scene().findObjectOfType<FrameDriver>();
        ASSERT_NE(driver, nullptr);
        driver->actions = {{2, testCase.atFrame2}, {3, testCase.atFrame3}};
        for (int frame = 1; frame <= 3; ++frame) {
            // Written before frame() is called, so calls that precede "[start]", like the teardown
            // and load in frame 3 of the last case, are counted to the right frame.
            world.engine().log().info("--frame " + std::to_string(frame));
            world.engine().frame(0.02f);
        }
        EXPECT_EQ(phasesFromLog(world.engine().log()), testCase.expected);
    }
}

/// Counts fixed steps and notes the time they see.
class StepCounter : public Behaviour {
public:
    std::vector<double> stepTimes;
    std::vector<float> stepDeltas;
    // No frame can hand over -1, as negative frame times count as 0, so a counter that never got
    // its Update fails the comparison.
    float updateDelta = -1;

    // Asks the same clock as Update, but within a fixed step it gives the step's values and not
    // the frame's, so the steps of one long frame can be told apart.
    void FixedUpdate() override {
        stepTimes.push_back(time().time());
        stepDeltas.push_back(time().deltaTime());
    }
    void Update() override { updateDelta = time().deltaTime(); }
};

struct FrameTimeCase {
    const char* name;
    std::vector<float> frames; ///< frame times handed to the engine
    double expectedTime;       ///< game time after them
    std::size_t expectedSteps; ///< fixed steps run
    float expectedLastDelta;   ///< deltaTime seen by Update in the last frame
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(FrameOrderTest, FrameTimeIsClampedAndFixedStepsCatchUpWithGameTime) {
    const std::vector<FrameTimeCase> cases = {
        {"a second of 1/60 s frames", std::vector<float>(60, 1.0f / 60.0f), 1.0, 50, 1.0f / 60.0f},
        {"a stalled frame counts as 1/3 s", {2.5f}, 1.0 / 3.0, 16, 1.0f / 3.0f},
        {"the steps a clamped frame leaves over come with the next",
         {2.5f, 0.01f},
         1.0 / 3.0 + 0.01,
         17,
         0.01f},
        {"a frame shorter than a step runs none", {0.015f}, 0.015, 0, 0.015f},
        {"negative frame time counts as none", {-0.5f}, 0.0, 0, 0.0f},
        {"an infinite frame time counts as 1/3 s", {kInfinity}, 1.0 / 3.0, 16, 1.0f / 3.0f},
        {"a frame time that is not a number counts as none", {kNaN, 0.02f}, 0.02, 1, 0.02f},
    };
    for (const FrameTimeCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EngineFixture world;
        // Added before the first frame, so it is started at the beginning of that frame and sees
        // its fixed steps too; no step goes uncounted.
        auto& counter = world.scene().createObject("Counter").addComponent<StepCounter>();
        for (float seconds : testCase.frames) {
            world.engine().frame(seconds);
        }
        EXPECT_NEAR(world.engine().time().time(), testCase.expectedTime, 1e-6);
        ASSERT_EQ(counter.stepTimes.size(), testCase.expectedSteps);
        EXPECT_NEAR(counter.updateDelta, testCase.expectedLastDelta, 1e-6);
        // The first step reads 0.02 and not 0, since a step's time is that of its end. The last of
        // 16 steps reads 0.32 while the frame as a whole ends at 1/3.
        for (std::size_t i = 0; i < counter.stepTimes.size(); ++i) {
            // Inside a step, time reads the step's own time and deltaTime the step length.
            EXPECT_NEAR(counter.stepTimes[i], 0.02 * static_cast<double>(i + 1), 1e-6) << "step " << i;
            EXPECT_FLOAT_EQ(counter.stepDeltas[i], 0.02f) << "step " << i;
        }
        EXPECT_EQ(world.engine().time().frameCount(), testCase.frames.size());
    }
}

} // namespace
} // namespace orbit::test
