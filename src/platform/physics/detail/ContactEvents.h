#pragma once
/// Trigger and collision events waiting to be delivered, and their delivery. Events are gathered while the
/// world is consistent and delivered afterwards; each one is checked again right before it is handed to a
/// component, since an earlier handler may have removed or deactivated either side.

#include "platform/Ref.h"
#include "platform/Vector3.h"

#include <cstdint>
#include <vector>

namespace orbit {
class Collider;
class GameObject;
} // namespace orbit

namespace orbit::physics_detail {

struct PendingEvent {
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    Kind kind = Kind::TriggerEnter;
    Ref<GameObject> receiver;      ///< the object whose enabled components are called
    Ref<Collider> self;            ///< the receiver's collider of the pair
    std::uint64_t selfSerial = 0;  ///< its slot serial when queued
    Ref<Collider> other;           ///< the other collider, passed to the handler
    std::uint64_t otherSerial = 0; ///< its slot serial when queued
    Vector3 relativeVelocity;      ///< collisions: the other side's velocity minus the receiver's (m/s)
    std::vector<Vector3> contacts; ///< collision enters: the touching points (m)
};

/// Whether a collider is still in the world under the slot serial it had when an event was queued.
using StillRegistered = bool (*)(const Ref<Collider>& collider, std::uint64_t serial);

/// Delivers events in order. A receiver that is gone or inactive gets nothing; an enter whose pair has
/// since been ended (either collider left the world, so its leave went out already) is dropped; a leave
/// still goes out while the other collider exists.
void deliverEvents(const std::vector<PendingEvent>& events, StillRegistered stillRegistered);

} // namespace orbit::physics_detail
