/*
 * Passes trigger events on to the GravityBody of the entering or leaving object; the list of areas
 * is kept by the body, and the area remembers no bodies.
 */
#include "physics/GravityArea.h"

#include "physics/GravityBody.h"
#include "platform/physics/Collider.h"

namespace orbit {

void GravityArea::Start() {
    if (Collider* collider = getComponent<Collider>()) {
        collider->setIsTrigger(true);
    }
}

void GravityArea::OnTriggerEnter(Collider& other) {
    if (GravityBody* body = other.getComponent<GravityBody>()) {
        body->AddGravityArea(*this);
    }
}

void GravityArea::OnTriggerExit(Collider& other) {
    if (GravityBody* body = other.getComponent<GravityBody>()) {
        body->RemoveGravityArea(*this);
    }
}

} // namespace orbit
