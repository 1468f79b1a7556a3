#pragma once
/// Overlap of round shapes (spheres and capsules) with each other and with boxes, worked out from their
/// centres and core segments. Bullet's general narrow phase runs a penetration search for these; its
/// answer for "distance <= 0" is the same, at a small part of the cost. Trigger pairs of a run are the
/// rocket's capsule against coin and crystal spheres and against the tiles' box triggers it flies in.

#include <btBulletDynamicsCommon.h>
#include <optional>

namespace orbit::physics_detail {

/// Whether the shapes overlap or touch at their poses; empty when this test cannot tell (two capsules,
/// a capsule beside a box with neither core end inside it, other shapes), for the general test to answer.
std::optional<bool> roundShapesTouch(const btCollisionShape& a, const btTransform& poseA,
                                     const btCollisionShape& b, const btTransform& poseB);

} // namespace orbit::physics_detail
