#pragma once
/// The physics world's records of what is registered with it. A collider slot lives from the collider's
/// OnEnable to its OnDisable and keeps its serial number all that time, even while it moves between
/// bodies or between a body and the static world; touching pairs are keyed by these serials, so their
/// order (and the order of events) is the same on every run.
///
/// Bullet objects carry a pointer to their slot in their user pointer and the slot kind in their user
/// index.

#include "platform/Quaternion.h"
#include "platform/Vector3.h"
#include "platform/physics/ColliderShape.h"
#include "platform/scene/Transform.h"

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace orbit {
class Collider;
class Rigidbody;
} // namespace orbit

namespace orbit::physics_detail {

struct BodySlot;

enum SlotKind : int {
    kColliderObject = 1, ///< a static collider or a trigger: user pointer is a ColliderSlot
    kBodyObject = 2,     ///< a rigid body's compound: user pointer is a BodySlot
};

/// Listed on its collider's transform while registered, so a moved transform leads straight to its slots.
struct ColliderSlot : TransformWatcher {
    Collider* collider = nullptr;         ///< the component; valid while registered
    const Transform* transform = nullptr; ///< the collider's object's transform
    const Transform* parent = nullptr;    ///< the object's parent when attached (a change re-attaches)
    BodySlot* body = nullptr;             ///< the body it moves with, or nullptr when static
    bool changed = false;                 ///< listed for the next step: its component reported a change
    bool trigger = false;                 ///< isTrigger when built
    Vector3 scale;                        ///< the object's lossy scale when built
    Vector3 position;        ///< world position pushed last (own-object slots) or pose in the body
    Quaternion rotation;     ///< world rotation pushed last, or rotation in the body
    ColliderShape shapeDesc; ///< geometry before scale, as built
    std::unique_ptr<btCollisionObject> object; ///< own Bullet object: static colliders and every trigger
    /// The shape's bounds at the pose last pushed to the broadphase (own-object slots on no body), valid
    /// once boundsPushed is set: a move that leaves them as they were (a sphere turning about its centre)
    /// needs no broadphase update.
    btVector3 boundsLow{0, 0, 0};
    btVector3 boundsHigh{0, 0, 0};
    bool boundsPushed = false;
    /// On a query-only layer with no body: its object is kept out of Bullet's world and only ray casts
    /// test it, so it meets nothing and moving it costs no broadphase update. Decided when it is built.
    bool queryOnly = false;

    std::uint64_t serial = 0;                ///< stable identity for pair keys
    std::size_t index = 0;                   ///< position in the world's list
    int childIndex = -1;                     ///< its index in the body's compound (solid colliders on a body)
    std::unique_ptr<btCollisionShape> shape; ///< the scaled primitive
    Vector3 offset;                          ///< the primitive's centre in the object's frame (scaled)
};

struct BodySlot {
    Rigidbody* rigidbody = nullptr; ///< the component; valid while registered
    std::size_t index = 0;          ///< position in the world's list
    std::unique_ptr<btCompoundShape>
        compound; ///< the solid colliders as one shape, in the centre-of-mass frame
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderSlot*> solids;   ///< in compound child order
    std::vector<ColliderSlot*> triggers; ///< triggers moving with the body (own Bullet objects)

    // The component's values as last read (compared bit for bit, so a NaN counts as unchanged and is
    // reported once), and what was made of them after checking.
    float givenMass = 1.0f;
    float givenDrag = 0.0f;
    float givenAngularDrag = 0.0f;
    Vector3 givenCenterOfMass;
    float mass = 1.0f; ///< kg, positive
    bool kinematic = false;
    float dampingStep = 0.0f; ///< the step length the drag factors were worked out for
    float linearKeep = 1.0f;  ///< share of the linear velocity a step keeps: 1 / (1 + drag * step)
    float angularKeep = 1.0f; ///< share of the angular velocity a step keeps
    bool useGravity = true;
    Vector3 centerOfMass;    ///< finite
    std::uint8_t freeze = 0; ///< bits 0-2 position X/Y/Z, bits 3-5 rotation X/Y/Z

    Vector3 position;         ///< the object's world position written or pushed last
    Quaternion rotation;      ///< the object's world rotation written or pushed last
    Vector3 velocity;         ///< the component's velocity field as last synchronised
    Vector3 angularVelocity;  ///< the component's angular velocity field as last synchronised
    Vector3 incomingVelocity; ///< linear velocity as the last step began: what contacts report as impact
};

/// The collider slot behind a static collider's or trigger's Bullet object; nullptr for a body.
inline ColliderSlot* colliderOf(const btCollisionObject* object) {
    return object->getUserIndex() == kColliderObject ? static_cast<ColliderSlot*>(object->getUserPointer())
                                                     : nullptr;
}

/// The body a Bullet object belongs to: the body itself, or the body a trigger rides on; nullptr if static.
inline BodySlot* bodyOf(const btCollisionObject* object) {
    if (object->getUserIndex() == kBodyObject) {
        return static_cast<BodySlot*>(object->getUserPointer());
    }
    const ColliderSlot* slot = colliderOf(object);
    return slot != nullptr ? slot->body : nullptr;
}

/// The solid collider a contact or ray hit on a Bullet object names: the slot of a static collider, or the
/// compound child `childIndex` of a body (its only child when the index is unknown). nullptr for triggers.
inline ColliderSlot* solidOf(const btCollisionObject* object, int childIndex) {
    if (ColliderSlot* slot = colliderOf(object)) {
        return slot->trigger ? nullptr : slot;
    }
    if (object->getUserIndex() != kBodyObject) {
        return nullptr;
    }
    const BodySlot& body = *static_cast<const BodySlot*>(object->getUserPointer());
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < body.solids.size()) {
        return body.solids[static_cast<std::size_t>(childIndex)];
    }
    return body.solids.size() == 1 ? body.solids[0] : nullptr;
}

} // namespace orbit::physics_detail
