/*
 * Holds the screen size for the engine and hands it out, falling back to kDefault when the engine
 * has no such system.
 */
#include "platform/input/ScreenSize.h"

#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/scene/Engine.h"

#include <cmath>

namespace orbit {

ScreenSize* ScreenSize::of(Engine& engine) {
    return engine.findSystem<ScreenSize>();
}

Vector2 ScreenSize::pixelsOf(Engine& engine) {
    const ScreenSize* screen = of(engine);
    return screen != nullptr ? screen->pixels() : kDefault;
}

bool ScreenSize::set(Vector2 pixels) {
    // NaN fails the > 0 comparisons and infinity fails isfinite, so the negated test refuses both
    // and pixels_ keeps its last accepted value.
    if (!(pixels.x > 0.0f && pixels.y > 0.0f && std::isfinite(pixels.x) && std::isfinite(pixels.y))) {
        log_.error("Input: screen size " + NumberText(pixels.x) + "x" + NumberText(pixels.y) +
                   " refused: width and height must be positive; keeping " + NumberText(pixels_.x) + "x" +
                   NumberText(pixels_.y));
        return false;
    }
    pixels_ = pixels;
    return true;
}

} // namespace orbit
