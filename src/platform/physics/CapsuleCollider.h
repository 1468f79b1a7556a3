#pragma once
/// A capsule-shaped collider: a cylinder with a half-sphere on each end, lying along one local axis. A
/// height below twice the radius gives a sphere.

#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"

namespace orbit {

class CapsuleCollider : public Collider {
public:
    Vector3 center;      ///< the capsule's centre in local space (m, before scale)
    float radius = 0.5f; ///< radius of the caps and the cylinder (m, before scale)
    float height = 2.0f; ///< full length including both caps (m, before scale)
    int direction =
        1; ///< the local axis it lies along: 0 = X, 1 = Y, 2 = Z; other values are an error (Y is used)

    ColliderShape shape() const override;

    static void Describe(TypeBuilder<CapsuleCollider>& type);
};

} // namespace orbit
