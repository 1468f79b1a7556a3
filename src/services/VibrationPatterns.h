#pragma once
/// Haptic calls as vibration patterns for a device that can only switch its motor on and off for given
/// times (the browser's vibration call): alternating on and off times in milliseconds, starting with on.
/// Amplitude becomes length, since there is no strength to set; amplitude 0 is no vibration at all (an
/// empty pattern). Values outside their ranges are clamped as the haptics interface says, and a steady
/// vibration is capped at kLongestVibrationMs so no call can leave the motor running.

#include "platform/services/Haptics.h"

#include <vector>

namespace orbit {

/// The longest single vibration a call may ask for, in milliseconds.
inline constexpr int kLongestVibrationMs = 5000;

/// A steady vibration of `durationSeconds` (clamped to 0..kLongestVibrationMs).
std::vector<int> ConstantVibration(float amplitude, float frequency, float durationSeconds);
/// One short pulse, longer for a stronger amplitude.
std::vector<int> EmphasisVibration(float amplitude, float frequency);
/// The pattern of a ready-made preset.
std::vector<int> PresetVibration(HapticPreset preset);

} // namespace orbit
