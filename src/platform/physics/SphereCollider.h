#pragma once
/// A sphere-shaped collider. Under non-uniform scale it stays a sphere, of the radius times the largest
/// axis scale.

#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"

namespace orbit {

class SphereCollider : public Collider {
public:
    Vector3 center;      ///< the sphere's centre in local space (m, before scale)
    float radius = 0.5f; ///< radius (m, before scale); a negative value counts as positive

    ColliderShape shape() const override;

    static void Describe(TypeBuilder<SphereCollider>& type);
};

} // namespace orbit
