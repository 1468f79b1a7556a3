/*
 * Feeds hand-built SDL events to a bridge and checks what the engine's Input and a focused
 * InputField report right after. The helpers zero an SDL_Event and fill just the fields a test
 * needs. The bridge writes to the same Input the tests read, so a press shows without a frame in
 * between. Frames are run where an earlier press must first be over.
 */
#include "app/client/SdlInputBridge.h"

#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiState.h"
#include "support/EngineFixture.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>

namespace orbit::client {
namespace {

// SDL sets which to SDL_TOUCH_MOUSEID on the mouse events it makes up from touches; the default of
// 0 stands for a real mouse.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as shares of the window from 0 to 1, with y counted down from the
// top, not in window units as for the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
}

SDL_Event typed(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The copy stops one byte short, and the zeroed event keeps that byte as the terminator;
    // longer text is cut there, even inside a multi-byte character.
    std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
    return e;
}

class SdlInputBridgeTest : public ::testing::Test {
protected:
    SdlInputBridgeTest() : input(*Input::of(world.engine())), bridge(input, *UiState::of(world.engine())) {
        // A high-density window: 540 x 960 window units over 1080 x 1920 pixels.
        bridge.setWindowSize({540, 960}, {1080, 1920});
    }

    // Must stay declared before input and bridge: members are initialised in this order, and both
    // are built from its engine.
    test::EngineFixture world;
    Input& input;
    SdlInputBridge bridge;
};

// Two pixels per window unit: unit 0 spans pixels 0 to 2, so its centre is 1, and y flips to 1920
// - 1 = 1919. Unit 539 gives 539.5 * 2 = 1079.
TEST_F(SdlInputBridgeTest, MouseButtonsLandOnTheCentreOfTheirPixelWithYUp) {
    bridge.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0));
    EXPECT_TRUE(input.getMouseButton(0));
    EXPECT_FLOAT_EQ(input.mousePosition().x, 1.0f);
    EXPECT_FLOAT_EQ(input.mousePosition().y, 1919.0f);

    bridge.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 539, 959));
    EXPECT_TRUE(input.getMouseButton(1));
    EXPECT_FLOAT_EQ(input.mousePosition().x, 1079.0f);
    EXPECT_FLOAT_EQ(input.mousePosition().y, 1.0f);

    bridge.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 270, 480));
    EXPECT_TRUE(input.getMouseButton(2));
    world.frames(1); // a release shows in the frame after its press
    bridge.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 270, 480));
    EXPECT_FALSE(input.getMouseButton(0));
    EXPECT_TRUE(input.getMouseButtonUp(0));
}

TEST_F(SdlInputBridgeTest, FingersBecomeTouchesAndTheirMadeUpMouseEventsAreDropped) {
    bridge.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
    EXPECT_FALSE(input.getMouseButton(0)) << "the touch itself presses, not SDL's mouse copy of it";

    // 0.25 * 1080 = 270 and 1920 - 0.75 * 1920 = 480; fingers get no half-unit shift, unlike mouse
    // positions.
    bridge.handle(finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    EXPECT_TRUE(input.getMouseButton(0));
    EXPECT_FLOAT_EQ(input.mousePosition().x, 270.0f);
    EXPECT_FLOAT_EQ(input.mousePosition().y, 480.0f);
    bridge.handle(finger(SDL_FINGERMOTION, 7, 0.5f, 0.0f));
    EXPECT_FLOAT_EQ(input.mousePosition().x, 540.0f);
    EXPECT_FLOAT_EQ(input.mousePosition().y, 1920.0f);
    world.frames(1);
    bridge.handle(finger(SDL_FINGERUP, 7, 0.5f, 0.0f));
    EXPECT_FALSE(input.getMouseButton(0));
}

TEST_F(SdlInputBridgeTest, KeysGoByTheirLowerCaseNameAndRepeatsDoNotPressAgain) {
    struct Case {
        SDL_Keycode code;
        const char* name;
    };
    for (const Case c :
         {Case{SDLK_RETURN, "return"}, Case{SDLK_a, "a"}, Case{SDLK_SPACE, "space"},
          Case{SDLK_LSHIFT, "left shift"}, Case{SDLK_BACKSPACE, "backspace"}, Case{SDLK_ESCAPE, "escape"}}) {
        bridge.handle(key(SDL_KEYDOWN, c.code));
        EXPECT_TRUE(input.getKey(c.name)) << c.name;
        // No frame runs between press and release, so the key must read as up at once, within the
        // same frame.
        bridge.handle(key(SDL_KEYUP, c.code));
        EXPECT_FALSE(input.getKey(c.name)) << c.name;
    }

    bridge.handle(key(SDL_KEYDOWN, SDLK_w));
    // Ends the frame of the first press, so that getKeyDown below can only be true if the repeat
    // counts as a press.
    world.frames(1);
    bridge.handle(key(SDL_KEYDOWN, SDLK_w, 1));
    EXPECT_TRUE(input.getKey("w"));
    EXPECT_FALSE(input.getKeyDown("w")) << "a held key's repeats are not new presses";
}

TEST_F(SdlInputBridgeTest, TypedTextAndAHeldBackspaceEditTheFocusedField) {
    world.load("Field", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Name", "components": [{"type": "UiRect"}, {"type": "InputField"}]}]}]})");
    auto* field = world.scene().findObject("Canvas/Name")->getComponent<InputField>();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->beginEdit());

    // Five bytes but four characters: the press and its two repeats remove the accented letter as
    // a whole, then both n's, leaving "A".
    bridge.handle(typed("Ann\xC3\xA9"));
    EXPECT_EQ(field->text, "Ann\xC3\xA9");
    bridge.handle(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    bridge.handle(key(SDL_KEYDOWN, SDLK_BACKSPACE, 1));
    bridge.handle(key(SDL_KEYDOWN, SDLK_BACKSPACE, 1));
    EXPECT_EQ(field->text, "A");
    bridge.handle(key(SDL_KEYUP, SDLK_BACKSPACE));

    field->endEdit();
    bridge.handle(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    bridge.handle(key(SDL_KEYDOWN, SDLK_BACKSPACE, 1));
    EXPECT_EQ(field->text, "A") << "with no field focused a repeat is only a held key";
}

} // namespace
} // namespace orbit::client
