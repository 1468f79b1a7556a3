#include "platform/physics/BoxCollider.h"

namespace orbit {

ColliderShape BoxCollider::shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = center;
    shape.size = size;
    return shape;
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.field("isTrigger", &Collider::isTrigger)
        .field("center", &BoxCollider::center)
        .field("size", &BoxCollider::size);
}
ORBIT_REGISTER_COMPONENT(BoxCollider);

} // namespace orbit
