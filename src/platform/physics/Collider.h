#pragma once
/// The base of every collider component. While its object is active and the component enabled, a
/// collider takes part in the physics world:
///  - with a Rigidbody on its object or an ancestor (the nearest enabled one), it moves with that body;
///    a solid collider then is a part of the body's shape, so one body may be made of several colliders
///    on child objects;
///  - without one, it is static: it stays where its transform puts it (a transform moved by code moves
///    it at the next physics step).
/// A trigger (isTrigger) takes no part in collisions; it reports colliders that overlap it through
/// OnTriggerEnter / OnTriggerExit. A solid collider reports contacts through OnCollisionEnter / Exit.
/// Events need a body on at least one side; two static colliders never report each other.
/// Changes made by code (geometry, isTrigger, scale, pose, the object's parent) reach the world at the
/// next physics step; re-parenting an ancestor further up the hierarchy does not change which body a
/// collider belongs to until the collider is re-enabled.

#include "platform/physics/ColliderShape.h"
#include "platform/scene/Behaviour.h"

#include <cstdint>

namespace orbit {

class Rigidbody;

namespace physics_detail {
struct ColliderSlot;
}

class Collider : public Behaviour {
public:
    bool isTrigger = false; ///< reports overlaps instead of colliding

    /// The body this collider moves with: the first enabled Rigidbody on its object or, failing that, on
    /// the nearest ancestor; nullptr when there is none (a static collider).
    Rigidbody* attachedRigidbody() const;
    /// The geometry in the object's local space, before scale.
    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    physics_detail::ColliderSlot* slot_ = nullptr; ///< the world's record while registered
};

} // namespace orbit
