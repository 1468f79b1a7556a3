// The input script actions of the headless runner, run against a small scene: pointer presses at pixels
// and on named objects, clicks, typing, keys and the screen size, and clear errors for bad lines.

#include "UiTestSupport.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace orbit::test {
namespace {

// Start (top-right quarter) and Locked (not interactable) count clicks on Sink; Name ends its edit in
// Sink.Take; Orb is a 3D object in front of the camera, in the screen's free band below the buttons.
constexpr const char* kScriptScene = R"({"objects": [
  {"name": "Sink", "components": [{"type": "ClickTarget", "label": "sink"}]},
  {"name": "Main Camera", "components": [{"type": "Camera", "isMain": true}]},
  {"name": "Orb", "position": [0, -2, 10], "components": [{"type": "PointerRecorder", "label": "orb"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Start", "components": [
      {"type": "UiRect", "anchorMin": [0.5, 0.5], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Button", "onClick": [{"object": "Sink", "component": "ClickTarget", "method": "Count"}]}]},
    {"name": "Locked", "components": [
      {"type": "UiRect", "anchorMin": [0, 0.5], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
      {"type": "Button", "interactable": false,
       "onClick": [{"object": "Sink", "component": "ClickTarget", "method": "Count"}]}]},
    {"name": "Name", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 0.2], "sizeDelta": [0, 0]},
      {"type": "InputField", "characterLimit": 4,
       "onEndEdit": {"object": "Sink", "component": "ClickTarget", "method": "Take"}}]}]}]})";

// Runs scripts against the scene above and then looks at the components, the log and the input
// state. Every runScript call makes a new runner on the same engine, so click counts, held keys
// and the screen size carry over from one script to the next within a test.
class InputActionsTest : public ::testing::Test, protected UiFixture {
protected:
    void SetUp() override {
        loadScene(kScriptScene);
        // Hits Orb when the ray passes within a metre of it.
        pointer().setColliderPicker([this](Vector3 origin, Vector3 direction, float) -> GameObject* {
            GameObject* orb = scene().findObject("Orb");
            const Vector3 toward = orb->transform().position() - origin;
            // Taking away the part of toward that lies along the ray leaves the offset at right
            // angles to it, whose length is the ray's distance from Orb. This needs a unit
            // direction. With toward (0, -2, 10) and direction (0, 0, 1) the remainder is (0, -2,
            // 0), 2 metres long, so that ray misses.
            return (toward - direction * Vector3::Dot(toward, direction)).magnitude() < 1.0f ? orb : nullptr;
        });
        // Cleared last, so the log checks see nothing that was written while the scene loaded.
        engine().log().clear();
    }
    // Loads the script and runs the given number of frames. A script that fails to load returns
    // its error before a frame has run; otherwise the result is that of the run. frameCount must
    // not be negative, because the cast would turn it into a huge unsigned count.
    Status runScript(const std::string& script, int frameCount) {
        runner = std::make_unique<HeadlessRunner>(engine());
        if (Status loaded = runner->loadScript(script); !loaded) {
            return loaded;
        }
        return runner->run(static_cast<std::uint64_t>(frameCount));
    }
    ClickTarget& sink() { return component<ClickTarget>("Sink"); }
    // Null until the first runScript call, and kept afterwards so that a test can still ask the
    // runner for its dump.
    std::unique_ptr<HeadlessRunner> runner;
};

TEST_F(InputActionsTest, PressesOnNamedElementsAndClicksWorkTheButtons) {
    // The screen line has to come first. At 540x960 Start covers x 270..540 and y 480..960, so
    // pixel (400, 700) hits it; at the initial 1080x1920 the same pixel would miss every element.
    // Seven frames cover frames 0 to 6, one more than the last command needs.
    const Status status = runScript(R"({"at": 0, "do": "screen", "width": 540, "height": 960}
{"at": 1, "do": "pointer_down", "object": "Canvas/Start"}
{"at": 2, "do": "pointer_up", "object": "Canvas/Start"}
{"at": 3, "do": "pointer_down", "x": 400, "y": 700}
{"at": 3, "do": "pointer_up", "x": 400, "y": 700}
{"at": 4, "do": "click", "object": "Canvas/Start"}
{"at": 5, "do": "click", "object": "Canvas/Locked"})",
                                    7);
    ASSERT_TRUE(status.ok()) << status.error();
    EXPECT_EQ(screen().pixels(), (Vector2{540, 960}));
    EXPECT_EQ(sink().clicks, 3) << "a tap on the object, a tap at its pixel and a click";
    // A click on a button that cannot take it is only logged. The script goes on and the run still
    // succeeds, unlike a click on a missing object.
    EXPECT_TRUE(engine().log().contains("click on 'Canvas/Locked' ignored: the button is not interactable"));

    object("Canvas").setActive(false);
    ASSERT_TRUE(runScript(R"({"at": 0, "do": "click", "object": "Canvas/Start"})", 1).ok());
    EXPECT_EQ(sink().clicks, 3);
    EXPECT_TRUE(engine().log().contains("ignored: the button is not shown"));
}

TEST_F(InputActionsTest, TypeReplacesTheTextWithinTheLimitAndEndsTheEdit) {
    component<InputField>("Canvas/Name").text = "old";
    const Status status =
        runScript(R"({"at": 1, "do": "type", "object": "Canvas/Name", "text": "Alexandra"})", 2);
    ASSERT_TRUE(status.ok()) << status.error();
    // The old text is replaced before the limit of 4 applies; appending would have left "oldA".
    EXPECT_EQ(component<InputField>("Canvas/Name").text, "Alex");
    EXPECT_FALSE(component<InputField>("Canvas/Name").isFocused());
    EXPECT_EQ(calls("sink:Take:"), (std::vector<std::string>{"Alex"}));
}

TEST_F(InputActionsTest, PressesOnA3dObjectAimThroughTheMainCamera) {
    const Status status = runScript(R"({"at": 1, "do": "pointer_down", "object": "Orb"}
{"at": 2, "do": "pointer_move", "x": 10, "y": 10}
{"at": 3, "do": "pointer_up", "x": 10, "y": 10})",
                                    4);
    ASSERT_TRUE(status.ok()) << status.error();
    // Frame 0 only updates, frame 1 brings the press, frame 2 the move, which Orb does not record,
    // and frame 3 the release. Pointer events arrive before that frame's update. The release goes
    // to Orb, which took the press, although the pointer is by then over the Name field.
    EXPECT_EQ(calls("orb:"),
              (std::vector<std::string>{"update", "down", "update", "update", "up", "update"}));
}

TEST_F(InputActionsTest, KeysAreHeldFromKeyDownToKeyUp) {
    ASSERT_TRUE(runScript(R"({"at": 0, "do": "key_down", "key": "W"})", 2).ok());
    EXPECT_TRUE(input().getKey("w"));
    ASSERT_TRUE(runScript(R"({"at": 0, "do": "key_up", "key": "w"})", 1).ok());
    EXPECT_FALSE(input().getKey("w"));
}

TEST_F(InputActionsTest, TheDumpShowsTheInterfaceFields) {
    component<InputField>("Canvas/Name").text = "Ann";
    // An empty script is valid and simply lets the frame run.
    ASSERT_TRUE(runScript("", 1).ok());
    const nlohmann::json dump = nlohmann::json::parse(runner->dump());
    std::map<std::string, nlohmann::json> fieldsByPath;
    for (const auto& object : dump["objects"]) {
        for (const auto& component : object["components"]) {
            // The component type is part of the key because one object can hold several
            // components: Locked has both a UiRect and a Button. Two components of the same type
            // on one object would overwrite each other here.
            fieldsByPath[object["path"].get<std::string>() + "#" + component["type"].get<std::string>()] =
                component["fields"];
        }
    }
    EXPECT_EQ(fieldsByPath["Canvas/Locked#Button"]["interactable"], false);
    EXPECT_EQ(fieldsByPath["Canvas/Name#InputField"]["text"], "Ann");
    EXPECT_NEAR(fieldsByPath["Canvas/Name#UiRect"]["anchorMax"][1].get<float>(), 0.2f, 1e-6f);
}

TEST_F(InputActionsTest, BadLinesAreErrorsThatSayWhatIsWrong) {
    struct Bad {
        const char* line;
        const char* fragment;
    };
    const Bad cases[] = {
        {R"({"at": 0, "do": "click", "object": "Sink"})", "'Sink' has no Button"},
        {R"({"at": 0, "do": "click", "object": "Nowhere"})", "no object 'Nowhere'"},
        {R"({"at": 0, "do": "click"})", "\"object\" must be an object path"},
        {R"({"at": 0, "do": "type", "object": "Canvas/Start", "text": "x"})",
         "'Canvas/Start' has no InputField"},
        {R"({"at": 0, "do": "type", "object": "Canvas/Name"})", "\"text\" must be the text to type"},
        {R"({"at": 0, "do": "pointer_down", "x": 10})", "give \"x\" and \"y\" in pixels, or an \"object\""},
        {R"({"at": 0, "do": "pointer_up", "object": "Missing"})", "no object 'Missing'"},
        {R"({"at": 0, "do": "key_down", "key": ""})", "\"key\" must name a key"},
        {R"({"at": 0, "do": "key_up"})", "\"key\" must name a key"},
        {R"({"at": 0, "do": "screen", "width": 0, "height": 960})", "must be positive"},
        {R"({"at": 0, "do": "screen", "width": 540})", "give \"width\" and \"height\""},
    };
    for (const Bad& c : cases) {
        const Status status = runScript(c.line, 1);
        ASSERT_FALSE(status.ok()) << c.line;
        EXPECT_NE(status.error().find(c.fragment), std::string::npos) << status.error();
        EXPECT_NE(status.error().find("script line 1"), std::string::npos) << status.error();
    }
    EXPECT_EQ(screen().pixels(), (Vector2{1080, 1920})) << "a refused screen line changes nothing";
}

TEST_F(InputActionsTest, AnObjectOutOfViewCannotBePressed) {
    // Directly behind the camera, a plain projection would divide by a negative depth and still
    // give the screen centre, so this case needs its own error apart from the off-screen one.
    object("Orb").transform().setPosition({0, 0, -5});
    Status status = runScript(R"({"at": 0, "do": "pointer_down", "object": "Orb"})", 1);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().find("'Orb' is behind the main camera"), std::string::npos) << status.error();

    // Ahead of the camera this time, but ten times as far to the side as forward, about 84 degrees
    // off its axis.
    object("Orb").transform().setPosition({50, 0, 5});
    status = runScript(R"({"at": 0, "do": "pointer_down", "object": "Orb"})", 1);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().find("'Orb' is off screen"), std::string::npos) << status.error();
}

} // namespace
} // namespace orbit::test
