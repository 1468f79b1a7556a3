#pragma once
/// Haptics for a device that cannot vibrate (the desktop build, the headless
/// runner with real services): each call becomes one line on the engine log,
/// so a player of the desktop build, or a log reader, can see that feedback
/// would have played. Amplitude and frequency outside 0..1, and a negative or
/// non-finite duration, are clamped to the range and the line says so.

#include "platform/services/Haptics.h"

namespace orbit {

class Log;

class LoggingHaptics final : public Haptics {
public:
    /// Writes to `log`, which must outlive this object.
    explicit LoggingHaptics(Log& log) : log_(log) {}

    void constant(float amplitude, float frequency, float durationSeconds) override;
    void emphasis(float amplitude, float frequency) override;
    void playPreset(HapticPreset preset) override;

private:
    Log& log_;
};

} // namespace orbit
