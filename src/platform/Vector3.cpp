#include "platform/Vector3.h"

#include "platform/Mathf.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orbit {

namespace {

// Directions shorter than this carry no usable heading (rounding noise from subtracting nearby
// points), so they normalise to zero and have no angle.
constexpr float kMinDirectionLength = 0.00001f;

} // namespace

Vector3 Vector3::normalized() const {
    const float length = magnitude();
    return length > kMinDirectionLength ? *this / length : Zero();
}

float Vector3::Distance(const Vector3& a, const Vector3& b) {
    return (a - b).magnitude();
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const Vector3 toTarget = target - current;
    const float distance = toTarget.magnitude();
    if (distance <= maxDistance || distance == 0.0f) {
        return target;
    }
    return current + toTarget * (maxDistance / distance);
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    if (from.magnitude() <= kMinDirectionLength || to.magnitude() <= kMinDirectionLength) {
        return 0.0f;
    }
    // atan2 of |a x b| and a . b stays accurate for tiny and near-opposite angles, where the
    // acos of a normalised dot product loses most of its digits.
    const double ax = from.x, ay = from.y, az = from.z;
    const double bx = to.x, by = to.y, bz = to.z;
    const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    const double dot = ax * bx + ay * by + az * bz;
    return static_cast<float>(std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot) *
                              (180.0 / std::numbers::pi));
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) {
        return v.normalized() * maxLength;
    }
    return v;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    if (sqrLength < kMinDirectionLength * kMinDirectionLength) {
        return Zero();
    }
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
    return direction - normal * (2.0f * Dot(normal, direction));
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

} // namespace orbit
