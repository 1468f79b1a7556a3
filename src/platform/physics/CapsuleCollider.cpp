#include "platform/physics/CapsuleCollider.h"

namespace orbit {

ColliderShape CapsuleCollider::shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.center = center;
    shape.radius = radius;
    shape.height = height;
    shape.direction = direction;
    return shape;
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
    type.field("isTrigger", &Collider::isTrigger)
        .field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}
ORBIT_REGISTER_COMPONENT(CapsuleCollider);

} // namespace orbit
