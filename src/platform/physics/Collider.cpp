#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace orbit {

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* node = &transform(); node != nullptr; node = node->parent()) {
        for (Rigidbody* body : node->gameObject().getComponents<Rigidbody>()) {
            if (body->enabled()) {
                return body;
            }
        }
    }
    return nullptr;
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
