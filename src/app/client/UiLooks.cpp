/*
 * Maps the state of controls and texts to colours, font faces and caret visibility.
 * controlLookOf() reads the state from the components beside an image, and tintFor() turns that
 * look into a colour. Nothing is stored between calls.
 */
#include "app/client/UiLooks.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace orbit::client {
namespace {

Color scaled(Color c, float factor) {
    // Brightening stops at 1 per channel, and alpha is left alone.
    return {std::min(c.r * factor, 1.0f), std::min(c.g * factor, 1.0f), std::min(c.b * factor, 1.0f), c.a};
}

} // namespace

Color tintFor(Color base, ControlLook look) {
    switch (look) {
    case ControlLook::Normal:
        return base;
    case ControlLook::Hovered:
        return scaled(base, 1.15f);
    case ControlLook::Pressed:
        return scaled(base, 0.7f);
    case ControlLook::Disabled: {
        // A weighted brightness darkened by a fifth: opaque white becomes grey 0.8 at alpha 0.5.
        const float grey = (base.r * 0.3f + base.g * 0.59f + base.b * 0.11f) * 0.8f;
        return {grey, grey, grey, base.a * 0.5f};
    }
    }
    return base;
}

ControlLook controlLookOf(const Image& image) {
    const GameObject& object = image.gameObject();
    // The order sets priority: an enabled button decides before an input field is looked at, and
    // being unusable outranks pressed, which outranks hovered.
    if (const Button* button = object.getComponent<Button>(); button != nullptr && button->enabled()) {
        if (!button->interactable) {
            return ControlLook::Disabled;
        }
        if (button->pressed()) {
            return ControlLook::Pressed;
        }
        return button->hovered() ? ControlLook::Hovered : ControlLook::Normal;
    }
    if (const InputField* field = object.getComponent<InputField>(); field != nullptr && field->enabled()) {
        return field->interactable ? ControlLook::Normal : ControlLook::Disabled;
    }
    return ControlLook::Normal;
}

FontFace faceFor(const Text& text) {
    if (text.fontSize >= kBoldHeadingSize || text.gameObject().getComponentInParent<Button>() != nullptr) {
        return FontFace::Bold;
    }
    return FontFace::Regular;
}

bool caretVisible(double seconds) {
    // Shown in the first half of each second: 2.3 leaves 0.3 and shows, 2.7 leaves 0.7 and hides.
    // Negative times count as 0.
    return std::fmod(std::max(seconds, 0.0), 1.0) < 0.5;
}

} // namespace orbit::client
