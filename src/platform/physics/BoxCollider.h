#pragma once
/// A box-shaped collider, axis-aligned in its object's local space.

#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"

namespace orbit {

class BoxCollider : public Collider {
public:
    Vector3 center; ///< the box's centre in local space (m, before scale)
    Vector3 size{
        1, 1, 1}; ///< full edge lengths in local space (m, before scale); negative values count as positive

    ColliderShape shape() const override;

    static void Describe(TypeBuilder<BoxCollider>& type);
};

} // namespace orbit
