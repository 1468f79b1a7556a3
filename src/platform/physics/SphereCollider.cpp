/*
 * Describes a sphere to the collider base in unscaled local values, passing the radius on with its
 * sign, and registers its fields with markShapeChanged so that the base hears of edits made
 * through reflection.
 */
#include "platform/physics/SphereCollider.h"

namespace orbit {

ColliderShape SphereCollider::shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.center = center_;
    shape.radius = radius_;
    return shape;
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    type.field("isTrigger", &SphereCollider::isTrigger_, &SphereCollider::markShapeChanged)
        .field("center", &SphereCollider::center_, &SphereCollider::markShapeChanged)
        .field("radius", &SphereCollider::radius_, &SphereCollider::markShapeChanged);
}
ORBIT_REGISTER_COMPONENT(SphereCollider);

} // namespace orbit
