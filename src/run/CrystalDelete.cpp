/*
 * Removes only the crystal it sits on; the balance is raised separately by CrystalTrigger.
 */
#include "run/CrystalDelete.h"

#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"

namespace orbit {

void CrystalDelete::OnTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("Player")) {
        scene().destroy(gameObject());
    }
}

ORBIT_REGISTER_COMPONENT(CrystalDelete);

} // namespace orbit
