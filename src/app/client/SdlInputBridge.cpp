#include "app/client/SdlInputBridge.h"

#include "platform/input/Input.h"
#include "platform/ui/UiState.h"

#include <cctype>
#include <string>

namespace orbit::client {
namespace {

/// Engine button numbers; -1 for buttons the engine has no number for.
int engineButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

std::string keyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

} // namespace

void SdlInputBridge::setWindowSize(Vector2 windowUnits, Vector2 drawablePixels) {
    window_ = {windowUnits.x > 0 ? windowUnits.x : 1.0f, windowUnits.y > 0 ? windowUnits.y : 1.0f};
    drawable_ = {drawablePixels.x > 0 ? drawablePixels.x : 1.0f,
                 drawablePixels.y > 0 ? drawablePixels.y : 1.0f};
}

Vector2 SdlInputBridge::toPixel(float windowX, float windowY) const {
    const float sx = drawable_.x / window_.x;
    const float sy = drawable_.y / window_.y;
    return {(windowX + 0.5f) * sx, drawable_.y - (windowY + 0.5f) * sy};
}

bool SdlInputBridge::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            input_.pointerMoved(
                toPixel(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        }
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = engineButton(event.button.button);
        if (event.button.which == SDL_TOUCH_MOUSEID || button < 0) {
            return true;
        }
        const Vector2 pixel = toPixel(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            input_.pointerPressed(pixel, button);
        } else {
            input_.pointerReleased(pixel, button);
        }
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Fingers come as fractions of the window, y down; a fraction of 1 lies on the far edge.
        const Vector2 pixel{event.tfinger.x * drawable_.x, (1.0f - event.tfinger.y) * drawable_.y};
        const auto finger = static_cast<std::int64_t>(event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN) {
            input_.touchBegan(finger, pixel);
        } else if (event.type == SDL_FINGERMOTION) {
            input_.touchMoved(finger, pixel);
        } else {
            input_.touchEnded(finger, pixel);
        }
        return true;
    }
    case SDL_KEYDOWN: {
        // Held keys repeat in SDL; the engine wants one press per press, except that a held backspace
        // keeps deleting while a field is being edited, as it does in every text box.
        const std::string name = keyName(event.key.keysym.sym);
        if (event.key.repeat == 0) {
            input_.keyDown(name);
        } else if (name == "backspace" && ui_.focusedField() != nullptr) {
            input_.keyUp(name);
            input_.keyDown(name);
        }
        return true;
    }
    case SDL_KEYUP:
        input_.keyUp(keyName(event.key.keysym.sym));
        return true;
    case SDL_TEXTINPUT:
        input_.textEntered(event.text.text);
        return true;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) {
            return true;
        }
        // Some systems report the wheel turned the other way round ("natural" scrolling).
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input_.wheelScrolled(event.wheel.preciseY * flip);
        return true;
    }
    default:
        return false;
    }
}

} // namespace orbit::client
