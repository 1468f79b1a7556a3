/*
 * Packs the capsule's fields into a ColliderShape for the physics world and describes them as
 * scene fields that report their changes.
 */
#include "platform/physics/CapsuleCollider.h"

namespace orbit {

ColliderShape CapsuleCollider::shape() const {
    // The size member keeps its default, so it never makes two capsule shapes differ when the
    // world compares them.
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.center = center_;
    shape.radius = radius_;
    shape.height = height_;
    // Passed on as set; the range is not checked here.
    shape.direction = direction_;
    return shape;
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
    type.field("isTrigger", &CapsuleCollider::isTrigger_, &CapsuleCollider::markShapeChanged)
        .field("center", &CapsuleCollider::center_, &CapsuleCollider::markShapeChanged)
        .field("radius", &CapsuleCollider::radius_, &CapsuleCollider::markShapeChanged)
        .field("height", &CapsuleCollider::height_, &CapsuleCollider::markShapeChanged)
        .field("direction", &CapsuleCollider::direction_, &CapsuleCollider::markShapeChanged);
}
ORBIT_REGISTER_COMPONENT(CapsuleCollider);

} // namespace orbit
