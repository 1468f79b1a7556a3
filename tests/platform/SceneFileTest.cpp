// Bad scene files: every problem is reported with the file, the object and the field, nothing of the bad
// file is left behind, and the scene that was running keeps running.

#include "platform/scene/SceneLoader.h"
#include "support/EngineFixture.h"
#include "support/TestComponents.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace orbit::test {
namespace {

// The object's name and the label are both relied on later: findObject looks for "Good", and the
// call lines are picked out by the prefix "good:".
constexpr const char* kGoodScene = R"({"objects": [
    {"name": "Good", "components": [{"type": "CallRecorder", "label": "good"}]}]})";

/// A scene whose object Root/Child carries `component` (JSON objects) and the extra keys `childExtra`;
/// Root has a FieldProbe but no CallRecorder, so references can miss on purpose.
std::string sceneWith(const std::string& component, const std::string& childExtra = "") {
    return R"({"objects": [{"name": "Root", "components": [{"type": "FieldProbe"}], "children": [
        {"name": "Child")" +
           childExtra + R"(, "components": [)" + component + R"(]}]}]})";
}

// The value is pasted in unquoted, so a JSON text must bring its own quotes: probeWith("speed",
// "3") gives {"type": "FieldProbe", "speed": 3}, a number.
std::string probeWith(const std::string& field, const std::string& value) {
    return R"({"type": "FieldProbe", ")" + field + R"(": )" + value + "}";
}

// One rejected file and what surrounds it. Names in scenesBeside go without the extension ("Parts"
// is included as Parts.json), while foldersBeside takes the full name, so that a folder can stand
// exactly where an include expects a file.
struct BadFile {
    std::string name;
    std::string text;
    std::vector<std::string> fragments; ///< each must appear in the logged errors
    std::vector<std::pair<std::string, std::string>> scenesBeside = {}; ///< other scene files: name, text
    std::vector<std::string> foldersBeside = {}; ///< folders in the scenes folder, by file name
};

/// `levels` objects, each the only child of the one before.
std::string nestedScene(int levels) {
    // nestedScene(2) gives an object L whose only child is another L with an empty children list.
    // Each level opens two brackets and the second loop closes them in pairs; the last "]}" closes
    // the outer list and object. Building the text in loops lets levels be very large.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) {
        text += R"({"name": "L", "children": [)";
    }
    for (int i = 0; i < levels; ++i) {
        text += "]}";
    }
    return text + "]}";
}

/// Loads a good scene, asks for the bad one, and checks the outcome of the failed load.
void expectRejectedAndGoodSceneKeptRunning(const BadFile& bad) {
    SCOPED_TRACE(bad.name);
    // A fresh engine for each case, so nothing left by one bad file can affect the counts or the
    // log of the next.
    EngineFixture world;
    world.load("Good", kGoodScene);
    // The bad scene and everything beside it are in place before the load is requested, so an
    // include that fails does so because of the case and not because a file was added late.
    world.addScene("Bad", bad.text);
    for (const auto& [name, text] : bad.scenesBeside) {
        world.addScene(name, text);
    }
    for (const std::string& folder : bad.foldersBeside) {
        std::filesystem::create_directories(world.dir().path() / "scenes" / folder);
    }
    // The good scene runs one frame before the counts are taken, so they describe a running scene,
    // and whatever it logs on starting is gone with the clear below.
    world.frames(1);
    const std::size_t liveBefore = world.engine().registry().liveCount();
    const std::size_t objectsBefore = world.scene().objectCount();
    // From here the log holds only what the failed load and the single frame after it write.
    world.engine().log().clear();

    // The request itself succeeds even though the file is bad. The rejection shows in the log and
    // in the unchanged scene once a frame has run.
    ASSERT_TRUE(world.engine().scenes().loadScene("Bad"));
    world.frames(1);

    std::string errors;
    for (const LogLine& line : world.engine().log().lines()) {
        // Only error lines count: a problem logged at a lower level would leave its fragment
        // missing.
        if (line.level == LogLevel::Error) {
            errors += line.text + "\n";
        }
    }
    EXPECT_NE(errors.find("Scene 'Bad' was not loaded; the current scene keeps running"), std::string::npos)
        << errors;
    // The lines are joined, so fragments may come from different lines and in any order. EXPECT is
    // used so that one run shows every missing fragment.
    for (const std::string& fragment : bad.fragments) {
        EXPECT_NE(errors.find(fragment), std::string::npos) << "missing '" << fragment << "' in:\n" << errors;
    }
    EXPECT_EQ(world.engine().scenes().activeSceneName(), "Good");
    EXPECT_EQ(world.scene().objectCount(), objectsBefore);
    EXPECT_EQ(world.engine().registry().liveCount(), liveBefore) << "the bad file left entities behind";
    // Root is the top object of the scenes made by sceneWith; finding it here would mean part of
    // the bad file had reached the running scene.
    EXPECT_EQ(world.scene().findObject("Root"), nullptr);
    ASSERT_NE(world.scene().findObject("Good"), nullptr);
    // One frame has passed since the log was cleared, so each call must appear exactly once and in
    // this order. A restarted scene would add lines, and a paused one would lack them.
    EXPECT_EQ(world.linesStartingWith("good:"),
              (std::vector<std::string>{"FixedUpdate", "Update", "LateUpdate"}))
        << "the good scene must go on exactly as before";
}

// Most fragments hold the file, the object path and the field together, which fixes the form of
// the message as well as the fact of the failure.
TEST(SceneFileTest, StructuralProblemsAreReportedAndTheRunningSceneKept) {
    // Several numbers sit just past a limit. Layer 32 is one above the last, and 4294967301 is
    // 2^32 + 5, which cut to 32 bits would pass as layer 5. 1e39 fits a double but not a float,
    // whose greatest value is about 3.4e38, so it is refused as a position, while 1e400 does not
    // even fit a double and already fails as JSON. With includes, a fault inside Parts.json is
    // reported under that name, but a template name clash between the two files is reported under
    // Bad.json.
    const std::vector<BadFile> cases = {
        {"invalid JSON", R"({"objects": [)", {"Bad.json: not valid JSON"}},
        {"not an object", R"([1, 2])", {"Bad.json: a scene file is a JSON object"}},
        {"unknown top-level key", R"({"objects": [], "objcts": []})", {"Bad.json: unknown key \"objcts\""}},
        {"objects not a list", R"({"objects": {}})", {"Bad.json: \"objects\" must be a list"}},
        {"object without a name", R"({"objects": [{"tag": "Player"}]})", {"Bad.json", "has no \"name\""}},
        {"unknown object key",
         sceneWith(R"({"type": "FieldProbe"})", R"(, "colour": 3)"),
         {"Bad.json: object 'Root/Child': unknown key \"colour\""}},
        {"unknown tag",
         sceneWith(R"({"type": "FieldProbe"})", R"(, "tag": "Villain")"),
         {"Bad.json: object 'Root/Child': unknown tag 'Villain'"}},
        {"unknown layer",
         sceneWith(R"({"type": "FieldProbe"})", R"(, "layer": "Lava")"),
         {"Bad.json: object 'Root/Child': unknown layer 'Lava'"}},
        {"layer out of range",
         sceneWith(R"({"type": "FieldProbe"})", R"(, "layer": 32)"),
         {"Bad.json: object 'Root/Child': \"layer\""}},
        {"bad position",
         sceneWith(R"({"type": "FieldProbe"})", R"(, "position": [1, 2])"),
         {"Bad.json: object 'Root/Child': \"position\""}},
        {"unknown component type",
         sceneWith(R"({"type": "Thruster"})"),
         {"Bad.json: object 'Root/Child': unknown component type 'Thruster'"}},
        {"unknown field",
         sceneWith(probeWith("speed", "3")),
         {"Bad.json: object 'Root/Child': component 'FieldProbe': unknown field 'speed'"}},
        {"reference to nothing",
         sceneWith(probeWith("target", R"("Root/Nobody")")),
         {"Bad.json: object 'Root/Child': component 'FieldProbe' field 'target'",
          "reference 'Root/Nobody' names no object"}},
        {"reference to a missing template",
         sceneWith(probeWith("prefab", R"("template:Missile")")),
         {"field 'prefab'", "reference 'template:Missile' names no object"}},
        {"component reference to an object without one",
         sceneWith(probeWith("recorder", R"("Root")")),
         {"Bad.json: object 'Root/Child': component 'FieldProbe' field 'recorder'",
          "object 'Root' has no 'CallRecorder' component"}},
        {"binding to a missing method",
         sceneWith(probeWith("onPing", R"({"object": "Root", "component": "FieldProbe", "method": "Pong"})")),
         {"Bad.json: object 'Root/Child': component 'FieldProbe' field 'onPing'",
          "'FieldProbe' has no bindable method 'Pong'"}},
        {"binding to a component the object lacks",
         sceneWith(
             probeWith("onPing", R"({"object": "Root", "component": "CallRecorder", "method": "Ping"})")),
         {"field 'onPing'", "object 'Root' has no 'CallRecorder' component"}},
        {"missing include", R"({"include": ["Missing.json"], "objects": []})", {"Missing.json: cannot open"}},
        {"include that names a folder",
         R"({"include": ["Parts.json"], "objects": []})",
         {"Parts.json: cannot open"},
         {},
         {"Parts.json"}},
        {"include outside the scenes folder",
         R"({"include": ["../resources/ProjectSettings.json"]})",
         {"Bad.json: include '../resources/ProjectSettings.json' must be a path inside the scenes folder"}},
        {"number too large for a double",
         sceneWith(R"({"type": "FieldProbe"})", R"(, "position": [0, 1e400, 0])"),
         {"Bad.json: not valid JSON", "1e400"}},
        {"position beyond float range",
         sceneWith(R"({"type": "FieldProbe"})", R"(, "position": [0, 1e39, 0])"),
         {"Bad.json: object 'Root/Child': \"position\": a number is beyond the range of a float"}},
        {"number field beyond float range",
         sceneWith(probeWith("number", "-3.5e38")),
         {"Bad.json: object 'Root/Child': component 'FieldProbe' field 'number': a number is beyond"}},
        {"vector field beyond float range",
         sceneWith(probeWith("point3", "[1, 2, 1e300]")),
         {"field 'point3': a number is beyond the range of a float"}},
        {"layer number that wraps round to a valid one",
         sceneWith(R"({"type": "FieldProbe"})", R"(, "layer": 4294967301)"),
         {"Bad.json: object 'Root/Child': \"layer\" must be a layer name or a number 0..31"}},
        {"two roots of one name",
         R"({"objects": [{"name": "Twin"}, {"name": "Solo"}, {"name": "Twin"}, {"name": "Twin"}]})",
         {"Bad.json: two root objects are named 'Twin'"}},
        {"two templates of one name",
         R"({"include": ["Parts.json"], "templates": [{"name": "Tile"}], "objects": [{"name": "Root"}]})",
         {"Bad.json: two templates are named 'Tile'"},
         {{"Parts", R"({"templates": [{"name": "Tile"}]})"}}},
        {"a problem in an included file names that file",
         R"({"include": ["Parts.json"], "objects": [{"name": "Root"}]})",
         {"Parts.json: object 'Tile': unknown component type 'Thruster'"},
         {{"Parts", R"({"templates": [{"name": "Tile", "components": [{"type": "Thruster"}]}]})"}}},
        {"nesting deeper than the limit",
         nestedScene(SceneLoader::kMaxDepth + 1),
         {"Bad.json: objects under 'L/L/L", "are nested deeper than 64 levels"}},
        {"nesting far deeper than any stack", nestedScene(100000), {"are nested deeper than 64 levels"}},
        {"every problem is listed, not just the first",
         sceneWith(probeWith("speed", "1") + ", " + probeWith("count", "\"many\""), R"(, "tag": "Villain")"),
         {"unknown tag 'Villain'", "unknown field 'speed'", "field 'count': must be"}},
    };
    // A fatal assertion inside the helper returns from the helper only, so the remaining cases
    // still run.
    for (const BadFile& bad : cases) {
        expectRejectedAndGoodSceneKeptRunning(bad);
    }
}

// One field given a JSON value of a kind it does not take. The value is JSON source, so "3" is a
// number here and R"("3")" a text.
struct WrongKind {
    const char* field;
    const char* value;
    // It starts after the message's opening quote and brings the closing one itself, so an index
    // can follow: "numbers' [1]" becomes field 'numbers' [1] in the message.
    const char* where; ///< how the message names the field
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WrongKind. Without it a failing case would be shown as the raw bytes of its three pointers.
void PrintTo(const WrongKind& c, std::ostream* os) {
    *os << c.field << " = " << c.value;
}

// Empty on purpose: it only ties the parameter type to the suite, and each case builds its world
// in the helper.
class WrongKindTest : public ::testing::TestWithParam<WrongKind> {};

TEST_P(WrongKindTest, ValueOfTheWrongKindIsReportedAndTheRunningSceneKept) {
    const WrongKind c = GetParam();
    // For count = 1.5 the fragment becomes: Bad.json: object 'Root/Child': component 'FieldProbe'
    // field 'count': must be. The words after that differ by kind and are left unchecked.
    expectRejectedAndGoodSceneKeptRunning({std::string(c.field) + " = " + c.value,
                                           sceneWith(probeWith(c.field, c.value)),
                                           {"Bad.json: object 'Root/Child': component 'FieldProbe' field '" +
                                            std::string(c.where) + ": must be"}});
}

// Some values are near misses: 1.5 and 1e12 are numbers but not ones count accepts, 1 is not taken
// as a flag, and a point3 object without z is refused. In lists the index counts from zero, so the
// "x" in [1, "x"] is reported at [1]. The last binding names an object and a method but no
// component.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, WrongKindTest,
    ::testing::Values(
        WrongKind{"number", R"("fast")", "number'"}, WrongKind{"number", "null", "number'"},
        WrongKind{"count", "1.5", "count'"}, WrongKind{"count", R"("3")", "count'"},
        WrongKind{"count", "1e12", "count'"}, WrongKind{"flag", "1", "flag'"},
        WrongKind{"text", "3", "text'"}, WrongKind{"point2", "[1, 2, 3]", "point2'"},
        WrongKind{"point3", "[1, 2]", "point3'"}, WrongKind{"point3", R"([1, "2", 3])", "point3'"},
        WrongKind{"point3", R"({"x": 1, "y": 2})", "point3'"}, WrongKind{"tint", R"("red")", "tint'"},
        WrongKind{"tint", "[1, 0]", "tint'"}, WrongKind{"turn", "[90, 0]", "turn'"},
        WrongKind{"target", "5", "target'"}, WrongKind{"anchor", "true", "anchor'"},
        WrongKind{"recorder", "{}", "recorder'"}, WrongKind{"numbers", "3", "numbers'"},
        WrongKind{"numbers", R"([1, "x"])", "numbers' [1]"}, WrongKind{"targets", R"("Root")", "targets'"},
        WrongKind{"onPing", R"("Ping")", "onPing'"},
        WrongKind{"onPing", R"({"object": "Root", "method": "Ping"})", "onPing'"}));

// The counterpart to the rejections: one file fills the probe's fields with accepted forms, and
// each is read back from the live component.
TEST(SceneFileTest, GoodFileSetsEveryKindOfField) {
    EngineFixture world;
    // Target comes first in the file, yet Probe also refers to itself in targets and onPing, so a
    // reference to the very object being described has to resolve. point3 uses the object form and
    // point2 the list form.
    world.load("Probe", R"({"objects": [
        {"name": "Target", "components": [{"type": "CallRecorder"}]},
        {"name": "Probe", "tag": "Player", "layer": "Ground", "position": [1, 2, 3], "scale": [2, 2, 2],
         "components": [{"type": "FieldProbe", "number": 1.5, "count": -4, "flag": true, "text": "hi",
            "point2": [1, 2], "point3": {"x": 1, "y": 2, "z": 3}, "tint": "#FF000080", "turn": [0, 90, 0],
            "target": "Target", "anchor": "Target", "recorder": "Target", "prefab": null,
            "numbers": [1, 2.5], "targets": ["Target", "Probe"],
            "onPing": {"object": "Probe", "component": "FieldProbe", "method": "Echo", "argument": "ok"}}]}]})");
    // If the file were refused, the scene would not be active and the lookups below would have
    // nothing to find, so the test stops here.
    ASSERT_EQ(world.engine().scenes().activeSceneName(), "Probe");
    GameObject* object = world.scene().findObject("Probe");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->tag(), "Player");
    // The file gives the layer by name; the object holds its number, 10 for Ground.
    EXPECT_EQ(object->layer(), 10);
    auto* probe = object->getComponent<FieldProbe>();
    EXPECT_EQ(probe->number, 1.5f);
    EXPECT_EQ(probe->count, -4);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->text, "hi");
    EXPECT_EQ(probe->point2.y, 2.0f);
    EXPECT_EQ(probe->point3.z, 3.0f);
    EXPECT_FLOAT_EQ(probe->tint.r, 1.0f);
    // The last hex pair of #FF000080 is alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(probe->tint.a, 128.0f / 255.0f, 1e-6f);
    // A turn of 90 about the y axis takes the forward vector onto +x. The small tolerance absorbs
    // rounding in the rotation.
    EXPECT_NEAR((probe->turn * Vector3::Forward()).x, 1.0f, 1e-6f);
    GameObject* target = world.scene().findObject("Target");
    EXPECT_EQ(probe->target.get(), target);
    // The same text "Target" fills target, anchor and recorder; the field's type decides whether
    // it holds the object, its transform or its CallRecorder.
    EXPECT_EQ(probe->anchor.get(), &target->transform());
    EXPECT_EQ(probe->recorder.get(), target->getComponent<CallRecorder>());
    // An explicit null is accepted for a reference and leaves it empty.
    EXPECT_FALSE(probe->prefab);
    EXPECT_EQ(probe->numbers, (std::vector<float>{1.0f, 2.5f}));
    ASSERT_EQ(probe->targets.size(), 2u);
    EXPECT_EQ(probe->targets[1].get(), object);
    // The invoke has to come first: it calls Echo on this same probe with the bound argument, and
    // lastText then shows that "ok" arrived.
    EXPECT_TRUE(probe->onPing.invoke());
    EXPECT_EQ(probe->lastText, "ok");
}

} // namespace
} // namespace orbit::test
