#pragma once
/// The geometry a collider asks the physics world for, in its object's local space before the object's
/// scale. The world scales it by the object's lossy scale: a box per axis, a sphere's radius by the
/// largest axis, a capsule's height by its own axis and its radius by the larger of the other two.

#include "platform/Vector3.h"

namespace orbit {

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };

    Kind kind = Kind::Box; ///< which primitive
    Vector3 center;        ///< the primitive's centre in the object's local space (m, before scale)
    Vector3 size{1, 1, 1}; ///< Box: full edge lengths (m)
    float radius = 0.5f;   ///< Sphere and Capsule: radius (m)
    float height = 2.0f;   ///< Capsule: full height including both caps (m)
    int direction = 1;     ///< Capsule: the axis it lies along, 0 = X, 1 = Y, 2 = Z

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

} // namespace orbit
