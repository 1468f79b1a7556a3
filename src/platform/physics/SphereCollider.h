#pragma once
/// A sphere-shaped collider. Under non-uniform scale it stays a sphere, of the radius times the largest
/// axis scale.

#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"

namespace orbit {

class SphereCollider : public Collider {
public:
    /// The sphere's centre in local space (m, before scale).
    Vector3 center() const { return center_; }
    void setCenter(Vector3 localCenter) { assign(center_, localCenter); }
    /// Radius (m, before scale); a negative value counts as positive.
    float radius() const { return radius_; }
    void setRadius(float metres) { assign(radius_, metres); }

    ColliderShape shape() const override;

    static void Describe(TypeBuilder<SphereCollider>& type);

private:
    Vector3 center_;      ///< scene field "center"
    float radius_ = 0.5f; ///< scene field "radius"
};

} // namespace orbit
