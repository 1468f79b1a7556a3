/*
 * Ties a collider component to the physics world: enabling adds it, which sets slot_, disabling
 * removes it, and changes in between only mark the slot for comparison at the next step.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace orbit {

Rigidbody* Collider::attachedRigidbody() const {
    // Disabled bodies are skipped, so a disabled Rigidbody on the object itself lets an enabled
    // one on its parent take the collider.
    for (const Transform* node = &transform(); node != nullptr; node = node->parent()) {
        for (Rigidbody* body : node->gameObject().getComponents<Rigidbody>()) {
            if (body->enabled()) {
                return body;
            }
        }
    }
    return nullptr;
}

void Collider::setIsTrigger(bool trigger) {
    assign(isTrigger_, trigger);
}

void Collider::markShapeChanged() {
    if (slot_ == nullptr) {
        return; // not in a world: it reads its values when it joins one
    }
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) {
        world->colliderChanged(*this);
    }
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) {
        world->addCollider(*this);
    }
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) {
        world->removeCollider(*this);
    }
}

} // namespace orbit
