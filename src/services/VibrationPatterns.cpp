/*
 * Works out motor times from an amplitude or a duration, or takes them from a fixed table for the
 * presets.
 */
#include "services/VibrationPatterns.h"

#include <algorithm>
#include <cmath>

namespace orbit {

namespace {

// NaN is caught first, because clamp would let it through and rounding it to an integer gives no
// usable result.
float unit(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

/// A pulse of 8 ms for the faintest amplitude up to 40 ms for the strongest.
int pulseMs(float amplitude) {
    // Amplitude 0.5 gives 8 + 32 * 0.5 = 24 ms.
    return static_cast<int>(std::lround(8.0f + 32.0f * unit(amplitude)));
}

} // namespace

std::vector<int> ConstantVibration(float amplitude, float /*frequency*/, float durationSeconds) {
    // The negated comparison also catches a NaN duration, which `durationSeconds <= 0` would let
    // pass.
    if (unit(amplitude) == 0.0f || !(durationSeconds > 0.0f)) {
        return {};
    }
    // Capped while still a float, so that even an infinite duration fits the integer: 7 s becomes
    // 5000.
    const float ms = std::min(durationSeconds * 1000.0f, static_cast<float>(kLongestVibrationMs));
    // A duration of 0.0003 s rounds to 0 ms and is raised to 1.
    return {std::max(1, static_cast<int>(std::lround(ms)))};
}

std::vector<int> EmphasisVibration(float amplitude, float /*frequency*/) {
    if (unit(amplitude) == 0.0f) {
        return {};
    }
    return {pulseMs(amplitude)};
}

std::vector<int> PresetVibration(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection:
        return {10};
    case HapticPreset::LightImpact:
        return {15};
    case HapticPreset::MediumImpact:
        return {25};
    case HapticPreset::HeavyImpact:
        return {40};
    case HapticPreset::Success:
        // On for 20 ms, off for 60, on for 20: two short pulses.
        return {20, 60, 20};
    case HapticPreset::Warning:
        return {30, 80, 30};
    case HapticPreset::Failure:
        return {60, 60, 60, 60, 120};
    }
    return {};
}

} // namespace orbit
