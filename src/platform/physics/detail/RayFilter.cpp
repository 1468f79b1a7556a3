#include "platform/physics/detail/RayFilter.h"

#include "platform/physics/Collider.h"
#include "platform/physics/detail/BroadphaseGroups.h"
#include "platform/physics/detail/Slots.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace orbit::physics_detail {

bool RayFilter::accepts(const ColliderSlot& slot) const {
    return (hitTriggers || !slot.trigger) &&
           LayerMaskContains(layerMask, slot.collider->gameObject().layer());
}

bool RayFilter::needsCollision(btBroadphaseProxy* proxy) const {
    // Called for every proxy whose bounds the ray crosses: a trigger is told by its broadphase group and a
    // ray on every layer (layers are always 0..31) takes any solid collider, so the usual ray decides
    // without reading a collider record.
    if (!hitTriggers && isTriggerProxy(proxy)) {
        return false;
    }
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const bool everyLayer = layerMask == kAllLayers;
    if (const ColliderSlot* slot = colliderOf(object)) {
        return everyLayer || accepts(*slot);
    }
    if (object->getUserIndex() == kBodyObject) {
        const auto& body = *static_cast<const BodySlot*>(object->getUserPointer());
        if (everyLayer) {
            return !body.solids.empty();
        }
        return std::any_of(body.solids.begin(), body.solids.end(),
                           [&](const ColliderSlot* slot) { return accepts(*slot); });
    }
    return false;
}

btScalar RayFilter::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
    // For a compound, Bullet reports the child's index in the shape info's triangle index.
    const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderSlot* slot = colliderOf(result.m_collisionObject);
    if (slot == nullptr) {
        slot = solidOf(result.m_collisionObject, child);
    }
    // A body let through for one matching part can still be hit on another, hence the second
    // accepts. Returning the old fraction ignores the hit: with a best of 0.4, one at 0.6 returns
    // 0.4.
    if (slot == nullptr || !accepts(*slot) || result.m_hitFraction >= m_closestHitFraction) {
        return m_closestHitFraction;
    }
    m_closestHitFraction = result.m_hitFraction;
    // Bullet's hasHit() tests this pointer, so it must be set along with the fraction.
    m_collisionObject = result.m_collisionObject;
    hitSlot = slot;
    hitNormal = normalInWorldSpace
                    ? result.m_hitNormalLocal
                    : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return result.m_hitFraction;
}

} // namespace orbit::physics_detail
