#pragma once
/// Haptics through the browser's vibration call (see VibrationPatterns.h). On a device without one (iOS,
/// desktops) each call is a log line instead, as on the desktop build, so the feedback can still be seen.

#include "platform/services/Haptics.h"
#include "services/LoggingHaptics.h"

#include <vector>

namespace orbit {
class Log;
}

namespace orbit::web {

class BrowserHaptics final : public Haptics {
public:
    /// Writes to `log` where the device cannot vibrate; `log` must outlive this object.
    explicit BrowserHaptics(Log& log);

    void constant(float amplitude, float frequency, float durationSeconds) override;
    void emphasis(float amplitude, float frequency) override;
    void playPreset(HapticPreset preset) override;

private:
    /// Vibrates `pattern`; false when the browser has no vibration call or refused it.
    bool vibrate(const std::vector<int>& pattern);

    LoggingHaptics logging_;
    bool available_;
};

} // namespace orbit::web
