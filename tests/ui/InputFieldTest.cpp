// Input fields: typing only while focused, within the character limit (counted in characters, not
// bytes), backspace by whole characters, and the end of an edit runs onEndEdit with the text once; the
// pointer and the keyboard drive the same steps.

#include "platform/ui/InputField.h"

#include "UiTestSupport.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

// Name (top half) takes up to 5 characters and shows them in its Label, with Hint as the placeholder; its
// edit ends in Sink.Take. Other (bottom half) ends in nothing.
constexpr const char* kFieldScene = R"({"objects": [
  {"name": "Sink", "components": [{"type": "ClickTarget", "label": "sink"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Name", "components": [
      {"type": "UiRect", "anchorMin": [0, 0.5], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "InputField", "characterLimit": 5, "textComponent": "Canvas/Name/Label",
       "placeholder": "Canvas/Name/Hint",
       "onEndEdit": {"object": "Sink", "component": "ClickTarget", "method": "Take"}}],
     "children": [{"name": "Label", "components": [{"type": "Text"}]},
                  {"name": "Hint", "components": [{"type": "Text", "text": "Your name"}]}]},
    {"name": "Other", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]},
      {"type": "InputField"}]}]}]})";

constexpr Vector2 kOnName{540, 1500};
constexpr Vector2 kOnOther{540, 400};

class InputFieldTest : public ::testing::Test, protected UiFixture {
protected:
    void SetUp() override { loadScene(kFieldScene); }
    InputField& name() { return component<InputField>("Canvas/Name"); }
    std::vector<std::string> endEdits() { return calls("sink:Take:"); }
    void tap(Vector2 at) {
        input().pointerPressed(at);
        input().pointerReleased(at);
        frames(2); // the release lands in the frame after the press
    }
};

TEST_F(InputFieldTest, TypingNeedsFocusAndStopsAtTheCharacterLimit) {
    EXPECT_EQ(name().typeText("Ann"), 0);
    EXPECT_FALSE(name().backspace());
    EXPECT_EQ(name().text, "");

    ASSERT_TRUE(name().beginEdit());
    EXPECT_TRUE(name().isFocused());
    EXPECT_EQ(name().typeText("Hello World"), 5);
    EXPECT_EQ(name().text, "Hello");
    EXPECT_TRUE(name().backspace());
    EXPECT_EQ(name().typeText("\xC3\xA9\xE2\x82\xAC"), 1) << "é fits, € would be the sixth character";
    EXPECT_EQ(name().text, "Hell\xC3\xA9");
    EXPECT_EQ(name().characterCount(), 5);
    EXPECT_TRUE(name().backspace()) << "removes é, both of its bytes";
    EXPECT_EQ(name().text, "Hell");
}

TEST_F(InputFieldTest, ControlCharactersAndBrokenUtf8AreDropped) {
    InputField& other = component<InputField>("Canvas/Other"); // no limit
    ASSERT_TRUE(other.beginEdit());
    struct Typed {
        const char* bytes;
        const char* kept;
    };
    const Typed cases[] = {
        {"a\nb\tc\x7F", "abc"},
        {"x\xFFy", "xy"},                         // a byte that starts no character
        {"\xC3(", "("},                           // a lead byte with no continuation
        {"\xC0\xAF", ""},                         // an overlong '/'
        {"\xED\xA0\x80", ""},                     // a UTF-16 surrogate
        {"\xF0\x9F\x9A\x80", "\xF0\x9F\x9A\x80"}, // a rocket, four bytes, one character
    };
    for (const Typed& c : cases) {
        other.text.clear();
        other.typeText(c.bytes);
        EXPECT_EQ(other.text, c.kept) << c.bytes;
    }
}

TEST_F(InputFieldTest, EndEditRunsOnEndEditOnceWithTheText) {
    EXPECT_FALSE(name().endEdit()) << "not being edited";
    name().beginEdit();
    name().typeText("Ann");
    EXPECT_TRUE(name().endEdit());
    EXPECT_FALSE(name().isFocused());
    EXPECT_FALSE(name().endEdit());
    const std::vector<std::string> once{"Ann"};
    EXPECT_EQ(endEdits(), once);
}

TEST_F(InputFieldTest, TheLabelShowsTheTextAndThePlaceholderOnlyWhileItIsEmpty) {
    Text& label = component<Text>("Canvas/Name/Label");
    Text& hint = component<Text>("Canvas/Name/Hint");
    EXPECT_TRUE(hint.enabled());
    name().beginEdit();
    name().typeText("Bo");
    EXPECT_EQ(label.text, "Bo");
    EXPECT_FALSE(hint.enabled());
    name().text = "Unable"; // code may set the text directly; the field catches up by the end of the frame
    frames(1);
    EXPECT_EQ(label.text, "Unable");
    name().text.clear();
    frames(1);
    EXPECT_TRUE(hint.enabled());
}

TEST_F(InputFieldTest, APressFocusesTheFieldUnderItAndEndsTheEditOfAnyOther) {
    tap(kOnName);
    EXPECT_TRUE(name().isFocused());
    EXPECT_EQ(ui().focusedField(), &name());
    input().textEntered("Zoe");
    input().keyDown("backspace");
    input().keyUp("backspace");
    EXPECT_EQ(name().text, "Zo");

    tap(kOnOther);
    EXPECT_FALSE(name().isFocused());
    EXPECT_TRUE(component<InputField>("Canvas/Other").isFocused());
    const std::vector<std::string> ended{"Zo"};
    EXPECT_EQ(endEdits(), ended);

    component<InputField>("Canvas/Other").endEdit();
    tap(kOnName);
    tap({-10, -10}); // off every element: the edit ends too
    EXPECT_FALSE(name().isFocused());
    EXPECT_EQ(endEdits().size(), 2u);
}

TEST_F(InputFieldTest, ReturnEndsTheEditAndANonInteractableFieldTakesNoFocus) {
    name().beginEdit();
    input().textEntered("Kim");
    input().keyDown("Return");
    const std::vector<std::string> ended{"Kim"};
    EXPECT_EQ(endEdits(), ended);

    name().interactable = false;
    EXPECT_FALSE(name().beginEdit());
    tap(kOnName);
    EXPECT_FALSE(name().isFocused());
    EXPECT_EQ(ui().focusedField(), nullptr);
}

TEST_F(InputFieldTest, HidingAFocusedFieldDropsTheFocusSilently) {
    name().beginEdit();
    object("Canvas/Name").setActive(false);
    EXPECT_FALSE(name().isFocused());
    EXPECT_EQ(ui().focusedField(), nullptr);
    EXPECT_TRUE(endEdits().empty());
    input().textEntered("x"); // goes nowhere
    object("Canvas/Name").setActive(true);
    EXPECT_EQ(name().text, "");
}

} // namespace
} // namespace orbit::test
