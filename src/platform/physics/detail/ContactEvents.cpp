/*
 * Hands queued trigger and collision events to the components of their receivers, in queue order.
 * deliverEvents passes each event to deliverOne, which drops it when a side is gone, fills one
 * Collision for the collision kinds, and calls the handler matching the kind on each enabled
 * component. Handlers can change the scene, so the conditions are tested again before every call.
 */
#include "platform/physics/detail/ContactEvents.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace orbit::physics_detail {
namespace {

bool isEnter(PendingEvent::Kind kind) {
    return kind == PendingEvent::Kind::TriggerEnter || kind == PendingEvent::Kind::CollisionEnter;
}

void deliverOne(const PendingEvent& event, StillRegistered stillRegistered) {
    GameObject* receiver = event.receiver.get();
    Collider* other = event.other.get();
    if (receiver == nullptr || other == nullptr || !receiver->activeInHierarchy()) {
        return;
    }
    // An enter is stale once either side left the world (its leave has already been sent).
    if (isEnter(event.kind) && (!stillRegistered(event.self, event.selfSerial) ||
                                !stillRegistered(event.other, event.otherSerial))) {
        return;
    }
    // Stays at its defaults for trigger kinds, whose handlers take the collider itself. One object
    // serves all components of the receiver.
    Collision collision;
    if (event.kind == PendingEvent::Kind::CollisionEnter || event.kind == PendingEvent::Kind::CollisionExit) {
        collision.collider = other;
        collision.gameObject = &other->gameObject();
        collision.rigidbody = other->attachedRigidbody();
        collision.relativeVelocity = event.relativeVelocity;
        collision.contacts = event.contacts;
    }
    // Indexing with a freshly read size, instead of holding an iterator, keeps the loop valid when
    // a handler changes the component list.
    for (std::size_t i = 0; i < receiver->components().size(); ++i) {
        Behaviour* component = receiver->components()[i].get();
        // An earlier component's handler may have ended either side, so the Ref is asked again
        // before the raw `other` is used.
        if (!receiver->activeInHierarchy() || event.other.get() == nullptr) {
            return;
        }
        if (component->removed() || !component->isActiveAndEnabled()) {
            continue;
        }
        switch (event.kind) {
        case PendingEvent::Kind::TriggerEnter:
            component->OnTriggerEnter(*other);
            break;
        case PendingEvent::Kind::TriggerExit:
            component->OnTriggerExit(*other);
            break;
        case PendingEvent::Kind::CollisionEnter:
            component->OnCollisionEnter(collision);
            break;
        case PendingEvent::Kind::CollisionExit:
            component->OnCollisionExit(collision);
            break;
        }
    }
}

} // namespace

void deliverEvents(const std::vector<PendingEvent>& events, StillRegistered stillRegistered) {
    for (const PendingEvent& event : events) {
        deliverOne(event, stillRegistered);
    }
}

} // namespace orbit::physics_detail
