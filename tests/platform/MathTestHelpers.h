#pragma once
/// Tolerant comparisons and readable printing for the maths types in the platform tests.

#include "platform/Color.h"
#include "platform/Quaternion.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>

namespace orbit {

inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

} // namespace orbit

namespace orbit::test {

/// True when every component of a and b differs by at most `tolerance`.
inline ::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tolerance = 1e-5f) {
    if (std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
        std::abs(a.z - b.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << ::testing::PrintToString(a) << " vs "
                                         << ::testing::PrintToString(b) << " (tolerance " << tolerance << ")";
}

/// True when a and b turn the three axes (and so every vector) to within `tolerance`.
inline ::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b,
                                               float tolerance = 1e-5f) {
    for (const Vector3& axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()}) {
        if (auto result = Near(a * axis, b * axis, tolerance); !result) {
            return ::testing::AssertionFailure()
                   << ::testing::PrintToString(a) << " and " << ::testing::PrintToString(b) << " turn "
                   << ::testing::PrintToString(axis) << " differently: " << result.message();
        }
    }
    return ::testing::AssertionSuccess();
}

/// True when a and b hold the same bits: equal values, the signs of their zeros included.
template <typename T>::testing::AssertionResult SameBits(const T& a, const T& b) {
    if (std::memcmp(&a, &b, sizeof(T)) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b);
}

/// True when q has unit length to within `tolerance`.
inline ::testing::AssertionResult IsUnit(const Quaternion& q, float tolerance = 1e-6f) {
    const float length = std::sqrt(Quaternion::Dot(q, q));
    if (std::abs(length - 1.0f) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << ::testing::PrintToString(q) << " has length " << length;
}

} // namespace orbit::test
