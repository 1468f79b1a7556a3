#pragma once
/// Hands SDL's window events to the engine's Input system. The mouse is the primary pointer (left button
/// 0, right 1, middle 2); fingers are touches (SDL gives them as fractions of the window, Input wants
/// pixels); keys go by SDL's key name in lower case ("return", "backspace", "left shift"); typed text goes
/// as UTF-8; a held backspace repeats while a field is being edited. SDL's window coordinates have y down and
/// may be points rather than pixels on high-density screens; the engine's have y up in drawable pixels, so
/// positions are scaled and flipped here, each at the centre of the pixel it names. The mouse events SDL
/// makes up from touches are dropped, as the touches themselves already arrive.

#include "platform/Vector2.h"

#include <SDL.h>

namespace orbit {
class Input;
class UiState;
} // namespace orbit

namespace orbit::client {

class SdlInputBridge {
public:
    /// Feeds `input`; `ui` tells whether a field is being edited. Both must outlive the bridge.
    SdlInputBridge(Input& input, const UiState& ui) : input_(input), ui_(ui) {}

    /// The window's size in SDL's window units and in drawable pixels (for high-density scaling).
    void setWindowSize(Vector2 windowUnits, Vector2 drawablePixels);
    /// Feeds one event; returns whether it was an input event.
    bool handle(const SDL_Event& event);

    /// A window position (y down, window units) as an engine pixel (y up).
    Vector2 toPixel(float windowX, float windowY) const;

private:
    Input& input_;
    const UiState& ui_;
    Vector2 window_{1.0f, 1.0f};
    Vector2 drawable_{1.0f, 1.0f};
};

} // namespace orbit::client
