#include "platform/physics/detail/RoundTouch.h"

#include <algorithm>

namespace orbit::physics_detail {
namespace {

/// A sphere or a capsule as a core segment (a point for a sphere) and a radius around it.
struct Round {
    btVector3 from;
    btVector3 to;
    btScalar radius = 0;
};

std::optional<Round> roundOf(const btCollisionShape& shape, const btTransform& pose) {
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const auto& sphere = static_cast<const btSphereShape&>(shape);
        return Round{pose.getOrigin(), pose.getOrigin(), sphere.getRadius()};
    }
    if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        btVector3 half(0, 0, 0);
        half[capsule.getUpAxis()] = capsule.getHalfHeight();
        return Round{pose(-half), pose(half), capsule.getRadius()};
    }
    return std::nullopt;
}

btScalar squaredDistanceToSegment(const btVector3& point, const btVector3& from, const btVector3& to) {
    const btVector3 along = to - from;
    const btScalar length2 = along.length2();
    const btScalar t =
        length2 > 0 ? std::clamp((point - from).dot(along) / length2, btScalar(0), btScalar(1)) : 0;
    return (point - (from + along * t)).length2();
}

} // namespace

std::optional<bool> roundShapesTouch(const btCollisionShape& a, const btTransform& poseA,
                                     const btCollisionShape& b, const btTransform& poseB) {
    const std::optional<Round> roundA = roundOf(a, poseA);
    const std::optional<Round> roundB = roundOf(b, poseB);
    if (!roundA || !roundB) {
        return std::nullopt;
    }
    const bool aIsPoint = roundA->from == roundA->to;
    const bool bIsPoint = roundB->from == roundB->to;
    if (!aIsPoint && !bIsPoint) {
        return std::nullopt;
    }
    const Round& point = aIsPoint ? *roundA : *roundB;
    const Round& other = aIsPoint ? *roundB : *roundA;
    const btScalar reach = point.radius + other.radius;
    return squaredDistanceToSegment(point.from, other.from, other.to) <= reach * reach;
}

} // namespace orbit::physics_detail
