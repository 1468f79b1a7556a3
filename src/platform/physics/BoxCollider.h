#pragma once
/// A box-shaped collider, axis-aligned in its object's local space.

#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"

namespace orbit {

class BoxCollider : public Collider {
public:
    /// The box's centre in local space (m, before scale).
    Vector3 center() const { return center_; }
    void setCenter(Vector3 localCenter) { assign(center_, localCenter); }
    /// Full edge lengths in local space (m, before scale); negative values count as positive.
    Vector3 size() const { return size_; }
    void setSize(Vector3 edgeLengths) { assign(size_, edgeLengths); }

    ColliderShape shape() const override;

    static void Describe(TypeBuilder<BoxCollider>& type);

private:
    Vector3 center_;        ///< scene field "center"
    Vector3 size_{1, 1, 1}; ///< scene field "size"
};

} // namespace orbit
