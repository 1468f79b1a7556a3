/*
 * Turns each haptic call into one log line. constant() and emphasis() build the line through
 * clampedInto(), which limits one value at a time and records any change in a shared flag; write()
 * then picks warning or info by that flag.
 */
#include "services/LoggingHaptics.h"

#include "platform/Log.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace orbit {

namespace {

/// Appends " name value" to the line, clamping the value into [low, high] and noting when it had to.
void clampedInto(std::string& line, const char* name, float value, float low, float high, bool& clamped) {
    // NaN is handled apart because std::clamp would return it unchanged. An amplitude of 1.5 is
    // logged as 1 with the given 1.5 beside it.
    const float kept = std::isnan(value) ? low : std::clamp(value, low, high);
    line += std::string(" ") + name + " " + NumberText(kept);
    if (kept != value || std::isnan(value)) {
        line += " (given " + NumberText(value) + ")";
        // Only ever set, never cleared, so one bad value marks the whole line.
        clamped = true;
    }
}

void write(Log& log, const std::string& line, bool clamped) {
    if (clamped) {
        log.warning(line + ": value outside its range, clamped");
    } else {
        log.info(line);
    }
}

} // namespace

void LoggingHaptics::constant(float amplitude, float frequency, float durationSeconds) {
    std::string line = "haptics: constant";
    bool clamped = false;
    clampedInto(line, "amplitude", amplitude, 0.0f, 1.0f, clamped);
    clampedInto(line, "frequency", frequency, 0.0f, 1.0f, clamped);
    // The largest float as upper bound leaves every finite positive duration alone and brings
    // infinity down to a finite number.
    clampedInto(line, "duration", durationSeconds, 0.0f, std::numeric_limits<float>::max(), clamped);
    write(log_, line, clamped);
}

void LoggingHaptics::emphasis(float amplitude, float frequency) {
    std::string line = "haptics: emphasis";
    bool clamped = false;
    clampedInto(line, "amplitude", amplitude, 0.0f, 1.0f, clamped);
    clampedInto(line, "frequency", frequency, 0.0f, 1.0f, clamped);
    write(log_, line, clamped);
}

void LoggingHaptics::playPreset(HapticPreset preset) {
    log_.info("haptics: preset " + std::string(hapticPresetName(preset)));
}

} // namespace orbit
