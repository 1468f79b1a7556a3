#pragma once
/// The broadphase groups the physics world puts its Bullet objects in. Bullet pairs two proxies only when
/// each one's group is in the other's mask, so static colliders never meet each other, kinematic bodies
/// never meet statics, and a static trigger meets only what moves. Trigger pairs stay in Bullet's pair
/// cache, kept up to date as proxies move, and are the candidates the world's post-step overlap test
/// confirms; the near callback keeps them out of the solver's narrow phase.

#include <btBulletDynamicsCommon.h>

namespace orbit::physics_detail {

inline constexpr int kGroupDynamic = 1 << 0;
inline constexpr int kGroupKinematic = 1 << 1;
inline constexpr int kGroupStatic = 1 << 2;
inline constexpr int kGroupTrigger = 1 << 3;     ///< a trigger on no body
inline constexpr int kGroupBodyTrigger = 1 << 4; ///< a trigger riding on a body
inline constexpr int kGroupTriggers = kGroupTrigger | kGroupBodyTrigger;
inline constexpr int kMaskDynamic = kGroupDynamic | kGroupKinematic | kGroupStatic | kGroupTriggers;
inline constexpr int kMaskKinematic = kGroupDynamic | kGroupTriggers;
inline constexpr int kMaskStatic = kGroupDynamic | kGroupBodyTrigger;
inline constexpr int kMaskTrigger = kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;
inline constexpr int kMaskBodyTrigger = kGroupDynamic | kGroupKinematic | kGroupStatic | kGroupTriggers;

/// Read from the proxy's group, so telling a trigger from a solid collider touches no collider record.
inline bool isTriggerProxy(const btBroadphaseProxy* proxy) {
    return (proxy->m_collisionFilterGroup & kGroupTriggers) != 0;
}

} // namespace orbit::physics_detail
