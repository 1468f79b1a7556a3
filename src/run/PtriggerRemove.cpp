/*
 * Destroys its own game object when a collider tagged "Player" enters; other colliders leave it in
 * place.
 */
#include "run/PtriggerRemove.h"

#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"

namespace orbit {

void PtriggerRemove::OnTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("Player")) {
        scene().destroy(gameObject());
    }
}

ORBIT_REGISTER_COMPONENT(PtriggerRemove);

} // namespace orbit
