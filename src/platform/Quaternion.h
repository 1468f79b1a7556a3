#pragma once
/// A rotation as a unit quaternion (x, y, z vector part, w scalar part). Engine conventions:
/// left-handed, +X right, +Y up, +Z forward, angles in degrees. A quaternion turns a vector by the
/// ordinary q v q^-1 on its coordinates, so a positive angle about Up turns Forward towards Right,
/// about Right turns Forward towards Down, and about Forward turns Right towards Up.
/// `Euler(x, y, z)` turns about z first, then x, then y. `a * b` applies b first, then a.
/// Interpolations clamp their factor to 0..1 unless named `Unclamped`, and take the shorter way
/// round. Equality is exact and component-wise: q and -q are the same rotation but compare
/// unequal; compare rotations by their effect or with Angle().

#include "platform/Vector3.h"

namespace orbit {

struct Quaternion {
    float x = 0; ///< vector part, x
    float y = 0; ///< vector part, y
    float z = 0; ///< vector part, z
    float w = 1; ///< scalar part; the default is the identity rotation

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    /// The rotation that leaves every vector unchanged.
    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    /// Turns z degrees about Forward, then x degrees about Right, then y degrees about Up.
    static Quaternion Euler(float x, float y, float z);
    /// Euler(degrees.x, degrees.y, degrees.z).
    static Quaternion Euler(const Vector3& degrees);
    /// Turns `degrees` about `axis` (any length; a zero axis gives the identity).
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    /// The rotation that turns Forward onto `forward` and Up as close to `up` as possible (both any
    /// length). A zero forward gives the identity; when forward is parallel to up, the shortest
    /// turn from Forward onto forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
    /// The shortest turn taking the direction of `from` onto the direction of `to` (any lengths;
    /// identity when either is zero). Opposite directions give a half turn about an axis
    /// perpendicular to `from`.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    /// Spherical interpolation at constant angular speed; t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    /// Spherical interpolation for any t (t = 2 turns twice as far as b).
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Normalised linear interpolation: cheaper than Slerp, uneven speed; t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    /// The opposite rotation (for a unit quaternion, its conjugate).
    static Quaternion Inverse(const Quaternion& q);
    /// Four-component dot product: cos of half the angle between two unit rotations, up to sign.
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// The angle in degrees, [0, 180], of the turn from a to b.
    static float Angle(const Quaternion& a, const Quaternion& b);
    /// `from` turned towards `to` by at most `maxDegrees`, never past it.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    /// q scaled to unit length; the identity when q is (almost) zero.
    static Quaternion Normalize(const Quaternion& q);

    /// Angles in degrees, each in [0, 360), such that Euler(eulerAngles()) is this rotation. At
    /// pitch +-90 (where y and z turn about the same line) the whole turn goes into y and z is 0.
    Vector3 eulerAngles() const;
    /// This quaternion scaled to unit length; the identity when it is (almost) zero.
    Quaternion normalized() const { return Normalize(*this); }
    /// Writes the turn as an angle in degrees in [0, 180] about a unit axis; the identity gives
    /// angle 0 about Right.
    void ToAngleAxis(float& angle, Vector3& axis) const;
};

/// The rotation applying b first, then a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

/// `v` turned by the unit rotation q.
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // q v q^-1 expanded: v + w t + u x t with u the vector part and t = 2 (u x v).
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

/// Exact component comparison (q and -q compare unequal).
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

} // namespace orbit
