/*
 * Looks up the carousel once at Start, then compares its index every frame and switches the target
 * to match.
 */
#include "shop/ShownWithRocket.h"

#include "platform/scene/Scene.h"
#include "shop/RocketList.h"

namespace orbit {

void ShownWithRocket::Start() {
    if (RocketList* found = scene().findObjectOfType<RocketList>()) {
        rocketList = found->ref<RocketList>();
    }
}

void ShownWithRocket::Update() {
    GameObject* target = Target.get();
    if (target == nullptr) {
        return;
    }
    // With no carousel found this is false, so the target is hidden.
    const bool shown = rocketList && rocketList->PlusNummer == RocketIndex;
    // Switches only on a change, not every frame.
    if (target->activeSelf() != shown) {
        target->setActive(shown);
    }
}

void ShownWithRocket::Describe(TypeBuilder<ShownWithRocket>& type) {
    type.field("Target", &ShownWithRocket::Target).field("RocketIndex", &ShownWithRocket::RocketIndex);
}
ORBIT_REGISTER_COMPONENT(ShownWithRocket);

} // namespace orbit
