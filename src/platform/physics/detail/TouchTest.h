#pragma once
/// Whether two shapes overlap at given poses: a one-off narrow-phase test through the world's dispatcher.
/// Only points at distance <= 0 count, so shapes that merely come within Bullet's contact margin do not
/// touch. Used to confirm trigger pairs at the poses after a step.

#include <btBulletDynamicsCommon.h>

namespace orbit::physics_detail {

/// True when the shapes of `a` and `b` overlap or touch.
bool shapesTouch(btCollisionDispatcher& dispatcher, const btDispatcherInfo& info,
                 const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b);

} // namespace orbit::physics_detail
