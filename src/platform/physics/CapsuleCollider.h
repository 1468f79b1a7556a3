#pragma once
/// A capsule-shaped collider: a cylinder with a half-sphere on each end, lying along one local axis. A
/// height below twice the radius gives a sphere.

#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"

namespace orbit {

class CapsuleCollider : public Collider {
public:
    /// The capsule's centre in local space (m, before scale).
    Vector3 center() const { return center_; }
    void setCenter(Vector3 localCenter) { assign(center_, localCenter); }
    /// Radius of the caps and the cylinder (m, before scale).
    float radius() const { return radius_; }
    void setRadius(float metres) { assign(radius_, metres); }
    /// Full length including both caps (m, before scale).
    float height() const { return height_; }
    void setHeight(float metres) { assign(height_, metres); }
    /// The local axis it lies along: 0 = X, 1 = Y, 2 = Z; other values are an error (Y is used).
    int direction() const { return direction_; }
    void setDirection(int axis) { assign(direction_, axis); }

    ColliderShape shape() const override;

    static void Describe(TypeBuilder<CapsuleCollider>& type);

private:
    Vector3 center_;      ///< scene field "center"
    float radius_ = 0.5f; ///< scene field "radius"
    float height_ = 2.0f; ///< scene field "height"
    int direction_ = 1;   ///< scene field "direction"
};

} // namespace orbit
