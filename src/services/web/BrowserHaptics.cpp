/*
 * Turns each haptic call into a vibration pattern for the browser, and repeats the call with the
 * same arguments on the logging haptics when vibrate returns false. Whether the device can vibrate
 * is asked once, in the constructor.
 */
#include "services/web/BrowserHaptics.h"

#include "services/VibrationPatterns.h"

extern "C" int orbit_vibration_available();
extern "C" int orbit_vibrate(const int* pattern, int count);

namespace orbit::web {

BrowserHaptics::BrowserHaptics(Log& log) : logging_(log), available_(orbit_vibration_available() != 0) {}

bool BrowserHaptics::vibrate(const std::vector<int>& pattern) {
    // Comes before the test for an empty pattern, so where there is no vibration even a call of
    // amplitude 0 is logged.
    if (!available_) {
        return false;
    }
    // An empty pattern (no strength) plays nothing, and that is no failure.
    return pattern.empty() || orbit_vibrate(pattern.data(), static_cast<int>(pattern.size())) != 0;
}

void BrowserHaptics::constant(float amplitude, float frequency, float durationSeconds) {
    if (!vibrate(ConstantVibration(amplitude, frequency, durationSeconds))) {
        logging_.constant(amplitude, frequency, durationSeconds);
    }
}

void BrowserHaptics::emphasis(float amplitude, float frequency) {
    if (!vibrate(EmphasisVibration(amplitude, frequency))) {
        logging_.emphasis(amplitude, frequency);
    }
}

void BrowserHaptics::playPreset(HapticPreset preset) {
    if (!vibrate(PresetVibration(preset))) {
        logging_.playPreset(preset);
    }
}

} // namespace orbit::web
