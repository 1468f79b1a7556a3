#pragma once
/// The scale ramp of the star routines: a linear move of a local scale between an object's original
/// scale and (6, 6, 6), one step per frame.

#include "platform/Vector3.h"

namespace orbit {

/// Where every star grows to and shrinks from.
inline constexpr Vector3 kStarDestinationScale{6, 6, 6};

/// The growing scale at elapsed time `currentTime` of a `time`-second phase (fraction clamped to 0..1).
Vector3 growingScale(Vector3 originalScale, float currentTime, float time);
/// The shrinking scale: (6, 6, 6) at the start, `originalScale` at the end.
Vector3 shrinkingScale(Vector3 originalScale, float currentTime, float time);

} // namespace orbit
