/*
 * Maps each vibration preset to a string literal, so the returned view stays valid for the whole
 * run.
 */
#include "platform/services/Haptics.h"

namespace orbit {

std::string_view hapticPresetName(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection:
        return "Selection";
    case HapticPreset::Success:
        return "Success";
    case HapticPreset::Warning:
        return "Warning";
    case HapticPreset::Failure:
        return "Failure";
    case HapticPreset::LightImpact:
        return "LightImpact";
    case HapticPreset::MediumImpact:
        return "MediumImpact";
    case HapticPreset::HeavyImpact:
        return "HeavyImpact";
    }
    // Reached only by a value outside the named presets, such as one cast from an integer.
    return "Unknown";
}

} // namespace orbit
