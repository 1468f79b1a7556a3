/*
 * Packs the box's fields into a ColliderShape for the physics world and describes them as scene
 * fields, each paired with markShapeChanged so that a written value reaches the next step.
 */
#include "platform/physics/BoxCollider.h"

namespace orbit {

ColliderShape BoxCollider::shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = center_;
    shape.size = size_;
    return shape;
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.field("isTrigger", &BoxCollider::isTrigger_, &BoxCollider::markShapeChanged)
        .field("center", &BoxCollider::center_, &BoxCollider::markShapeChanged)
        .field("size", &BoxCollider::size_, &BoxCollider::markShapeChanged);
}
ORBIT_REGISTER_COMPONENT(BoxCollider);

} // namespace orbit
