#pragma once
/// Vibration feedback. Calls are fire-and-forget and play at once; nothing is
/// answered. Amplitude and frequency run from 0 to 1 (frequency is the
/// sharpness of the buzz, 0 the softest); implementations clamp values outside
/// that range. Whether haptics are switched on is the caller's business (the
/// "HapticFeedbackSetting" key), not the service's.

#include <string_view>

namespace orbit {

/// Ready-made vibration patterns.
enum class HapticPreset { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

/// The preset's name, e.g. "Failure".
std::string_view hapticPresetName(HapticPreset preset);

class Haptics {
public:
    virtual ~Haptics() = default;

    /// A steady vibration for `durationSeconds` (>= 0). Game thread.
    virtual void constant(float amplitude, float frequency, float durationSeconds) = 0;
    /// One short pulse. Game thread.
    virtual void emphasis(float amplitude, float frequency) = 0;
    /// A ready-made pattern (the death feedback plays Failure). Game thread.
    virtual void playPreset(HapticPreset preset) = 0;
};

} // namespace orbit
