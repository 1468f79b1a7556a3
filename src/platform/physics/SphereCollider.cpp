#include "platform/physics/SphereCollider.h"

namespace orbit {

ColliderShape SphereCollider::shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.center = center;
    shape.radius = radius;
    return shape;
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    type.field("isTrigger", &Collider::isTrigger)
        .field("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius);
}
ORBIT_REGISTER_COMPONENT(SphereCollider);

} // namespace orbit
