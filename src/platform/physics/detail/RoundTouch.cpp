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

/// Squared distance from a point to a box (zero inside it), the box given by its pose and half extents.
btScalar squaredDistanceToBox(const btVector3& point, const btTransform& boxPose, const btVector3& half) {
    const btVector3 local = boxPose.invXform(point);
    btScalar sum = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar outside = std::max(btFabs(local[axis]) - half[axis], btScalar(0));
        sum += outside * outside;
    }
    return sum;
}

/// A round shape against a box: exact for a sphere; for a capsule only the sure case, a core end inside
/// the box (the rocket inside a tile's trigger, most steps of a run).
std::optional<bool> roundAgainstBox(const Round& round, const btBoxShape& box, const btTransform& boxPose) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    if (round.from == round.to) {
        return squaredDistanceToBox(round.from, boxPose, half) <= round.radius * round.radius;
    }
    if (squaredDistanceToBox(round.from, boxPose, half) == 0 ||
        squaredDistanceToBox(round.to, boxPose, half) == 0) {
        return true;
    }
    return std::nullopt;
}

} // namespace

std::optional<bool> roundShapesTouch(const btCollisionShape& a, const btTransform& poseA,
                                     const btCollisionShape& b, const btTransform& poseB) {
    const std::optional<Round> roundA = roundOf(a, poseA);
    const std::optional<Round> roundB = roundOf(b, poseB);
    if (roundA && !roundB && b.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        return roundAgainstBox(*roundA, static_cast<const btBoxShape&>(b), poseB);
    }
    if (roundB && !roundA && a.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        return roundAgainstBox(*roundB, static_cast<const btBoxShape&>(a), poseA);
    }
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
