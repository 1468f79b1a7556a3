#include "effects/PickupBurst.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace orbit {

void PickupBurst::OnTriggerEnter(Collider& other) {
    const GameObject& pickup = other.gameObject();
    ParticleSystem* burst = nullptr;
    if (pickup.compareTag("PlusCoin")) {
        burst = CoinBurst.get();
    } else if (pickup.compareTag("PlusCrystal")) {
        burst = CrystalBurst.get();
    }
    if (burst == nullptr) {
        return;
    }
    burst->transform().setPosition(pickup.transform().position());
    // A new cycle even while the last one's sparks still fly: play() alone waits for it to end.
    burst->stop();
    burst->play();
}

void PickupBurst::Describe(TypeBuilder<PickupBurst>& type) {
    type.field("CoinBurst", &PickupBurst::CoinBurst).field("CrystalBurst", &PickupBurst::CrystalBurst);
}
ORBIT_REGISTER_COMPONENT(PickupBurst);

} // namespace orbit
