/*
 * Moves a scale linearly between two ends, with the elapsed fraction clamped so a late frame
 * cannot overshoot.
 */
#include "effects/StarScaling.h"

#include "platform/Mathf.h"

namespace orbit {

Vector3 growingScale(Vector3 originalScale, float currentTime, float time) {
    const float t = Mathf::Clamp01(currentTime / time);
    return originalScale + (kStarDestinationScale - originalScale) * t;
}

Vector3 shrinkingScale(Vector3 originalScale, float currentTime, float time) {
    // From scale 2, halfway through: 6 + (2 - 6) * 0.5 = 4.
    const float t = Mathf::Clamp01(currentTime / time);
    return kStarDestinationScale + (originalScale - kStarDestinationScale) * t;
}

} // namespace orbit
