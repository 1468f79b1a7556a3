/*
 * Watches `shake` on the WallTouch found at start and, once it is true, stops up to three particle
 * systems in every Update. Repeating the stop also puts out flames that are started again later;
 * unset references are skipped.
 */
#include "run/ThrusterStop.h"

#include "platform/scene/Scene.h"
#include "run/WallTouch.h"

namespace orbit {

void ThrusterStop::Start() {
    if (WallTouch* found = scene().findObjectOfType<WallTouch>()) {
        wallTouch = found->ref<WallTouch>();
    }
}

void ThrusterStop::Update() {
    if (!wallTouch || !wallTouch->shake) {
        return;
    }
    for (const Ref<ParticleSystem>* flames : {&t1, &t2, &t3}) {
        if (ParticleSystem* system = flames->get()) {
            system->stop();
        }
    }
}

void ThrusterStop::Describe(TypeBuilder<ThrusterStop>& type) {
    type.field("t1", &ThrusterStop::t1).field("t2", &ThrusterStop::t2).field("t3", &ThrusterStop::t3);
}
ORBIT_REGISTER_COMPONENT(ThrusterStop);

} // namespace orbit
