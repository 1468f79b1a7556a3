#pragma once
/// Scalar helpers the game's behaviour code is written against. Angles are in degrees; every
/// interpolation clamps its factor to 0..1 unless its name ends in `Unclamped`. All functions are
/// pure and safe to call from any thread.

#include <limits>

namespace orbit::Mathf {

/// Half a turn in radians.
constexpr float PI = 3.14159265358979323846f;
/// Multiply degrees by this to get radians.
constexpr float Deg2Rad = PI / 180.0f;
/// Multiply radians by this to get degrees.
constexpr float Rad2Deg = 180.0f / PI;
/// The smallest positive float; a guard for "is this exactly non-zero" tests, not a tolerance.
constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

/// `v` limited to [lo, hi]; expects lo <= hi.
constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
/// `v` limited to [lo, hi]; expects lo <= hi.
constexpr int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
/// `v` limited to [0, 1].
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

/// a + (b - a) * t with t clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
/// a + (b - a) * t for any t (extrapolates outside [0, 1]).
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
/// Where `v` lies between a and b as a factor clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

/// 1 for values >= 0 (including -0), -1 otherwise.
constexpr float Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

/// `current` moved towards `target` by at most `maxDelta` (never past it); a negative
/// `maxDelta` moves away.
float MoveTowards(float current, float target, float maxDelta);

/// True when a and b differ by less than a millionth of the larger magnitude (with a tiny floor,
/// so values near zero compare sensibly).
bool Approximately(float a, float b);

/// `t` wrapped into [0, length): Repeat(-1, 3) == 2. Expects length > 0.
float Repeat(float t, float length);
/// `t` bouncing between 0 and `length`: rises for the first `length`, falls for the next.
float PingPong(float t, float length);

/// The shortest turn in degrees from angle a to angle b, in (-180, 180].
float DeltaAngle(float a, float b);
/// Interpolates between two angles in degrees along the shorter way round; t clamped to [0, 1].
/// The result is not wrapped (LerpAngle(350, 10, 0.5) == 360).
float LerpAngle(float a, float b, float t);

/// Hermite ease between from and to: zero slope at both ends; t clamped to [0, 1].
float SmoothStep(float from, float to, float t);

} // namespace orbit::Mathf
