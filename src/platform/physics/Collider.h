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
/// A static collider on one of the settings' query-only layers (ProjectSettings::queryOnlyLayers) is only
/// there to be hit by ray casts and presses: it meets no body and no trigger, and moving it costs no
/// broadphase work. Its layer is read when it joins the world, so a later change of layer takes effect
/// when it is enabled again.
/// Changes made by code (geometry and isTrigger through their setters, scale, pose, the object's parent)
/// reach the world at the next physics step: a collider tells the world what changed, so a step looks only
/// at those; re-parenting an ancestor further up the hierarchy does not change which body a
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
    /// Whether it reports overlaps instead of colliding.
    bool isTrigger() const { return isTrigger_; }
    /// Makes it a trigger (true) or a solid collider; the world rebuilds it at the next physics step.
    void setIsTrigger(bool trigger);

    /// The body this collider moves with: the first enabled Rigidbody on its object or, failing that, on
    /// the nearest ancestor; nullptr when there is none (a static collider).
    Rigidbody* attachedRigidbody() const;
    /// The geometry in the object's local space, before scale.
    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Stores a geometry value and tells the world, which compares it with what it built at the next step.
    template <typename V> void assign(V& field, V value) {
        field = value;
        markShapeChanged();
    }
    /// Asks the next physics step to compare the geometry and trigger flag with what it built from them;
    /// every setter calls it, and so does the scene loader after writing a field.
    void markShapeChanged();

    bool isTrigger_ = false; ///< scene field "isTrigger": reports overlaps instead of colliding

private:
    friend class PhysicsWorld;
    physics_detail::ColliderSlot* slot_ = nullptr; ///< the world's record while registered
};

} // namespace orbit
