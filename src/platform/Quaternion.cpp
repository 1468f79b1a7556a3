#include "platform/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orbit {

namespace {

// The maths runs in double and rounds once at the end: rotations are composed and converted
// every frame, and float intermediates would drift visibly in near-degenerate cases (poles,
// nearly opposite directions).
struct Quat {
    double x, y, z, w;
};

struct Vec {
    double x, y, z;
};

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
// Quaternions and directions shorter than this are treated as zero, as for vectors.
constexpr double kMinLength = 0.00001;

Quat widen(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

Quaternion narrow(const Quat& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
            static_cast<float>(q.w)};
}

Vec widen(const Vector3& v) {
    return {v.x, v.y, v.z};
}

double length(const Quat& q) {
    return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
}

double length(const Vec& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

double dot(const Quat& a, const Quat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

double dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec scaled(const Vec& v, double s) {
    return {v.x * s, v.y * s, v.z * s};
}

Quat scaled(const Quat& q, double s) {
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}

/// Unit quaternion in the direction of q; the identity when q is (almost) zero.
Quat unit(const Quat& q) {
    const double len = length(q);
    return len < kMinLength ? Quat{0, 0, 0, 1} : scaled(q, 1.0 / len);
}

Quat multiply(const Quat& a, const Quat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quat conjugate(const Quat& q) {
    return {-q.x, -q.y, -q.z, q.w};
}

/// The rotation whose matrix has columns r, u, f (where Right, Up and Forward go), which must be
/// orthonormal. Picks the best-conditioned of the four extraction formulas.
Quat fromBasis(const Vec& r, const Vec& u, const Vec& f) {
    const double m00 = r.x, m10 = r.y, m20 = r.z;
    const double m01 = u.x, m11 = u.y, m21 = u.z;
    const double m02 = f.x, m12 = f.y, m22 = f.z;
    const double trace = m00 + m11 + m22;
    Quat q{};
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 >= m11 && m00 >= m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 >= m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return unit(q);
}

Quat fromTo(const Vec& from, const Vec& to) {
    const double fromLength = length(from);
    const double toLength = length(to);
    if (fromLength < kMinLength || toLength < kMinLength) {
        return {0, 0, 0, 1};
    }
    const Vec a = scaled(from, 1.0 / fromLength);
    const Vec b = scaled(to, 1.0 / toLength);
    const double cosine = dot(a, b);
    if (1.0 + cosine < 1e-12) {
        // Opposite: every axis perpendicular to `from` is a shortest turn. Take the one from the
        // world axis least aligned with it so the cross product is well conditioned.
        const Vec helper = std::abs(a.x) < 0.9 ? Vec{1, 0, 0} : Vec{0, 1, 0};
        const Vec axis = cross(a, helper);
        const Vec n = scaled(axis, 1.0 / length(axis));
        return {n.x, n.y, n.z, 0.0};
    }
    // Half-angle form: (a x b, 1 + a.b) is the rotation by the angle between them, doubled.
    const Vec c = cross(a, b);
    return unit({c.x, c.y, c.z, 1.0 + cosine});
}

/// Degrees wrapped into [0, 360) after rounding to float.
float wrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) {
        d += 360.0;
    }
    const float f = static_cast<float>(d);
    // A value just below 360 can round up to it; +0.0f turns -0 into 0.
    return f >= 360.0f ? 0.0f : f + 0.0f;
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const double hx = x * kDegToRad * 0.5, hy = y * kDegToRad * 0.5, hz = z * kDegToRad * 0.5;
    const double cx = std::cos(hx), sx = std::sin(hx);
    const double cy = std::cos(hy), sy = std::sin(hy);
    const double cz = std::cos(hz), sz = std::sin(hz);
    // qy * qx * qz multiplied out.
    return narrow({sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz, cx * cy * sz - sx * sy * cz,
                   cx * cy * cz + sx * sy * sz});
}

Quaternion Quaternion::Euler(const Vector3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vec a = widen(axis);
    const double len = length(a);
    if (len < kMinLength) {
        return Identity();
    }
    const double half = degrees * kDegToRad * 0.5;
    const Vec n = scaled(a, std::sin(half) / len);
    return narrow({n.x, n.y, n.z, std::cos(half)});
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vec f0 = widen(forward);
    const double forwardLength = length(f0);
    if (forwardLength < kMinLength) {
        return Identity();
    }
    const Vec f = scaled(f0, 1.0 / forwardLength);
    const Vec u0 = widen(up);
    const double upLength = length(u0);
    const Vec side = upLength < kMinLength ? Vec{0, 0, 0} : cross(scaled(u0, 1.0 / upLength), f);
    const double sideLength = length(side);
    if (sideLength < 1e-6) {
        // No plane to keep `up` in: any roll is as good, so take the least turn.
        return narrow(fromTo({0, 0, 1}, f));
    }
    // Right = up x forward in the usual formula; then up is rebuilt perpendicular to both.
    const Vec r = scaled(side, 1.0 / sideLength);
    const Vec u = cross(f, r);
    return narrow(fromBasis(r, u, f));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    return narrow(fromTo(widen(from), widen(to)));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quat qa = unit(widen(a));
    Quat qb = unit(widen(b));
    double cosine = dot(qa, qb);
    if (cosine < 0.0) {
        // q and -q are the same rotation; the negated one is the shorter way round.
        qb = scaled(qb, -1.0);
        cosine = -cosine;
    }
    const double theta = std::acos(std::min(cosine, 1.0));
    const double sine = std::sin(theta);
    double wa = 1.0 - t, wb = t;
    if (sine > 1e-9) {
        wa = std::sin((1.0 - t) * theta) / sine;
        wb = std::sin(t * theta) / sine;
    }
    return narrow(
        unit({qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb, qa.w * wa + qb.w * wb}));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    const double s = std::clamp(t, 0.0f, 1.0f);
    const Quat qa = widen(a);
    const Quat qb = dot(qa, widen(b)) < 0.0 ? scaled(widen(b), -1.0) : widen(b);
    return narrow(unit({qa.x + (qb.x - qa.x) * s, qa.y + (qb.y - qa.y) * s, qa.z + (qb.z - qa.z) * s,
                        qa.w + (qb.w - qa.w) * s}));
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const Quat d = widen(q);
    const double sqrLength = dot(d, d);
    if (sqrLength < kMinLength * kMinLength) {
        return Identity();
    }
    return narrow(scaled(conjugate(d), 1.0 / sqrLength));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // From the relative turn's vector part rather than acos(dot): for small angles w rounds to 1
    // in float while the vector part still holds the angle.
    const Quat r = multiply(conjugate(widen(a)), widen(b));
    const double s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return static_cast<float>(2.0 * std::atan2(s, std::abs(r.w)) * kRadToDeg);
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    return narrow(unit(widen(q)));
}

Vector3 Quaternion::eulerAngles() const {
    const Quat q = unit(widen(*this));
    // With half angles hx, hy, hz, Euler's product gives
    //   (y - z, w + x) = (cos hx + sin hx) (sin(hy - hz), cos(hy - hz))
    //   (y + z, w - x) = (cos hx - sin hx) (sin(hy + hz), cos(hy + hz))
    // so each pair yields a sum or difference of yaw and roll, and their lengths give pitch.
    // This stays accurate right up to the poles, where one pair vanishes.
    const double plus = std::hypot(q.y - q.z, q.w + q.x);
    const double minus = std::hypot(q.y + q.z, q.w - q.x);
    double pitch = 2.0 * std::atan2(plus - minus, plus + minus);
    double difference = std::atan2(q.y - q.z, q.w + q.x);
    double sum = std::atan2(q.y + q.z, q.w - q.x);
    // At pitch +-90 yaw and roll turn about the same line and only their difference (at +90) or
    // sum (at -90) matters: give it all to yaw and leave roll at 0.
    constexpr double kPole = 1e-6;
    if (minus < kPole) {
        pitch = std::numbers::pi / 2.0;
        sum = difference;
    } else if (plus < kPole) {
        pitch = -std::numbers::pi / 2.0;
        difference = sum;
    }
    return {wrapDegrees(pitch * kRadToDeg), wrapDegrees((sum + difference) * kRadToDeg),
            wrapDegrees((sum - difference) * kRadToDeg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quat q = unit(widen(*this));
    if (q.w < 0.0) {
        q = scaled(q, -1.0);
    }
    const double s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    angle = static_cast<float>(2.0 * std::atan2(s, q.w) * kRadToDeg);
    if (s < 1e-9) {
        axis = Vector3::Right();
        return;
    }
    axis = {static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s)};
}

} // namespace orbit
