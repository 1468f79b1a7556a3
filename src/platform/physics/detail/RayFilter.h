#pragma once
/// The ray cast filter: skips colliders on layers outside the mask and, unless asked for, triggers, and
/// keeps the closest hit with the collider it belongs to (a body's part is found from Bullet's child index).
/// A collider answers to its own object's layer, also when it is a part of a body on another layer.

#include "platform/physics/LayerMask.h"

#include <btBulletDynamicsCommon.h>
#include <cstdint>

namespace orbit::physics_detail {

struct ColliderSlot;

struct RayFilter : btCollisionWorld::RayResultCallback {
    std::uint32_t layerMask = kAllLayers; ///< layers the ray may hit
    bool hitTriggers = false;             ///< whether triggers count
    ColliderSlot* hitSlot = nullptr;      ///< the closest accepted collider so far
    btVector3 hitNormal{0, 0, 0};         ///< its surface normal at the hit, world space

    /// Whether the ray may hit this collider.
    bool accepts(const ColliderSlot& slot) const;
    /// Broadphase filter: static colliders and triggers by their own rules, a body when any part passes.
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    /// Keeps the hit when its collider passes and it is closer than the best so far.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;
};

} // namespace orbit::physics_detail
