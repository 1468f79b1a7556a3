#pragma once
/// A point or direction in the plane (screen, UI and texture positions, 2D offsets). Equality is
/// exact. Normalising a vector no longer than 0.00001 gives the zero vector.

#include "platform/Assert.h"
#include "platform/Mathf.h"

#include <cmath>

namespace orbit {

struct Vector2 {
    float x = 0; ///< right
    float y = 0; ///< up

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    /// Component 0 or 1 (x, y); any other index is a programming error (asserts, then reads y).
    constexpr float operator[](int index) const {
        ORBIT_ASSERT(index == 0 || index == 1, "Vector2 index out of range");
        return index == 0 ? x : y;
    }
    /// Component 0 or 1 (x, y); any other index is a programming error (asserts, then reads y).
    constexpr float& operator[](int index) {
        ORBIT_ASSERT(index == 0 || index == 1, "Vector2 index out of range");
        return index == 0 ? x : y;
    }

    /// Length.
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Squared length: cheaper than magnitude() for comparisons.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    /// This vector scaled to length 1, or zero when its length is <= 0.00001.
    Vector2 normalized() const {
        const float length = magnitude();
        return length > 0.00001f ? Vector2{x / length, y / length} : Zero();
    }
    /// Scales this vector to length 1 in place, or sets it to zero when its length is <= 0.00001.
    void Normalize() { *this = normalized(); }

    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Right() { return {1, 0}; }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    /// Distance between two points.
    static float Distance(const Vector2& a, const Vector2& b) { return std::hypot(a.x - b.x, a.y - b.y); }
    /// a + (b - a) * t for any t.
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    /// a + (b - a) * t with t clamped to [0, 1].
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    /// Component-wise product.
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(const Vector2& v) {
    return {-v.x, -v.y};
}
constexpr Vector2 operator*(const Vector2& v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, const Vector2& v) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(const Vector2& v, float s) {
    return {v.x / s, v.y / s};
}
/// Exact component comparison.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

} // namespace orbit
