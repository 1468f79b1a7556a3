#pragma once
/// An axis-aligned box in the space of whatever it bounds (a mesh's own space for Mesh::bounds()).
/// Stored as centre and half-size; an empty box is the zero box at the origin.

#include "platform/Vector3.h"

namespace orbit {

struct Bounds {
    Vector3 center;  ///< middle of the box
    Vector3 extents; ///< half the size along each axis (never negative)

    /// The box spanning two corners given in any order.
    static Bounds FromMinMax(Vector3 a, Vector3 b) {
        const Vector3 lo = Vector3::Min(a, b);
        const Vector3 hi = Vector3::Max(a, b);
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    /// Smallest corner.
    Vector3 min() const { return center - extents; }
    /// Largest corner.
    Vector3 max() const { return center + extents; }
    /// Full size along each axis.
    Vector3 size() const { return extents * 2.0f; }
    /// Grows the box just enough to hold a point.
    void encapsulate(Vector3 point) {
        *this = FromMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
    }
    /// True when the point lies inside or on the box.
    bool contains(Vector3 point) const {
        const Vector3 lo = min();
        const Vector3 hi = max();
        return point.x >= lo.x && point.y >= lo.y && point.z >= lo.z && point.x <= hi.x && point.y <= hi.y &&
               point.z <= hi.z;
    }
};

} // namespace orbit
