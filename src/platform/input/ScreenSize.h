#pragma once
/// The size of the screen the game draws on, in pixels. The app sets it from the window's drawable size,
/// scripts from their "screen" action; the interface lays itself out for it and pointer rays are aimed
/// through it.

#include "platform/Vector2.h"
#include "platform/scene/EngineSystem.h"

namespace orbit {

class Engine;
class Log;

class ScreenSize final : public EngineSystem {
public:
    /// The size until the app or a script sets one: a portrait phone, in pixels.
    static constexpr Vector2 kDefault{1080.0f, 1920.0f};

    /// Writes refusals to `log`, which must outlive this object.
    explicit ScreenSize(Log& log) : log_(log) {}

    /// The engine's screen size system, or nullptr when it has none.
    static ScreenSize* of(Engine& engine);
    /// The engine's screen size in pixels; kDefault when it has no screen size system.
    static Vector2 pixelsOf(Engine& engine);

    /// Sets the size in pixels; sizes that are not positive and finite are refused (false, logged).
    bool set(Vector2 pixels);
    /// The size in pixels.
    Vector2 pixels() const { return pixels_; }

private:
    Log& log_;
    Vector2 pixels_ = kDefault;
};

} // namespace orbit
