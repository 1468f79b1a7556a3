#include "platform/Mathf.h"

#include <algorithm>
#include <cmath>

namespace orbit::Mathf {

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

bool Approximately(float a, float b) {
    // Relative for ordinary magnitudes; the floor keeps values that are both almost zero equal.
    const float scale = std::max(std::abs(a), std::abs(b));
    return std::abs(b - a) < std::max(1e-6f * scale, Epsilon * 8.0f);
}

float Repeat(float t, float length) {
    const float r = t - std::floor(t / length) * length;
    // Rounding can land a hair outside the range when t is just below a multiple of length (or
    // huge); both ends are the same point on the cycle, so fold them onto 0.
    return r >= 0.0f && r < length ? r : 0.0f;
}

float PingPong(float t, float length) {
    const float r = Repeat(t, length * 2.0f);
    return length - std::abs(r - length);
}

float DeltaAngle(float a, float b) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return to * t + from * (1.0f - t);
}

} // namespace orbit::Mathf
