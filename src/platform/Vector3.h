#pragma once
/// A point or direction in world or local space, in metres for positions. The engine is
/// left-handed: +X right, +Y up, +Z forward, and angles are in degrees. Equality is exact;
/// compare with a tolerance where rounding matters. Normalising a vector no longer than 0.00001
/// gives the zero vector, so code can normalise a possibly-zero direction without a check.

#include "platform/Assert.h"

#include <cmath>

namespace orbit {

struct Vector3 {
    float x = 0; ///< right
    float y = 0; ///< up
    float z = 0; ///< forward

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    /// Component 0, 1 or 2 (x, y, z); any other index is a programming error (asserts, then reads z).
    constexpr float operator[](int index) const {
        ORBIT_ASSERT(index >= 0 && index < 3, "Vector3 index out of range");
        return index == 0 ? x : (index == 1 ? y : z);
    }
    /// Component 0, 1 or 2 (x, y, z); any other index is a programming error (asserts, then reads z).
    constexpr float& operator[](int index) {
        ORBIT_ASSERT(index >= 0 && index < 3, "Vector3 index out of range");
        return index == 0 ? x : (index == 1 ? y : z);
    }

    /// Length.
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Squared length: cheaper than magnitude() for comparisons.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    /// This vector scaled to length 1, or zero when its length is <= 0.00001.
    Vector3 normalized() const;
    /// Scales this vector to length 1 in place, or sets it to zero when its length is <= 0.00001.
    void Normalize() { *this = normalized(); }

    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    /// The usual component formula, so in this left-handed space Cross(Right, Up) == Forward.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Distance between two points.
    static float Distance(const Vector3& a, const Vector3& b);
    /// a + (b - a) * t with t clamped to [0, 1].
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    /// a + (b - a) * t for any t.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    /// `current` moved in a straight line towards `target` by at most `maxDistance`, never past it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
    /// Component-wise product.
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    /// Unsigned angle between two directions in degrees, [0, 180]; 0 when either is no longer
    /// than 0.00001.
    static float Angle(const Vector3& from, const Vector3& to);
    /// Angle(from, to) with the sign of the turn about `axis`: positive when
    /// AngleAxis(angle, axis) turns `from` towards `to` (so +90 from Forward to Right about Up).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    /// `v` shortened to at most `maxLength` (expects maxLength >= 0); shorter vectors are unchanged.
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    /// The part of `v` along `onNormal` (any length); zero when onNormal is (almost) zero.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    /// The part of `v` lying in the plane through the origin with normal `planeNormal` (any length).
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    /// `direction` mirrored off a surface with unit normal `normal`.
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
    /// Component-wise minimum.
    static Vector3 Min(const Vector3& a, const Vector3& b);
    /// Component-wise maximum.
    static Vector3 Max(const Vector3& a, const Vector3& b);
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(const Vector3& v) {
    return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(const Vector3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, const Vector3& v) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator/(const Vector3& v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}
/// Exact component comparison.
constexpr bool operator==(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(const Vector3& a, const Vector3& b) {
    return !(a == b);
}

} // namespace orbit
