/*
 * Looks the carousel up once at Start, then works out each frame whether the target should be
 * visible and switches it only on a change. With no carousel found the target is kept hidden.
 */
#include "shop/ShownWithRocket.h"

#include "platform/PreferenceStore.h"
#include "platform/SaturatingCast.h"
#include "platform/scene/Scene.h"
#include "shop/RocketList.h"
#include "state/PrefKeys.h"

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
    bool shown = rocketList && rocketList->PlusNummer == RocketIndex;
    const int index = SaturatingCast<int>(RocketIndex);
    // RocketBuyKey throws outside 1..7, so the range is checked first. Rocket 0 has no ownership
    // key and therefore stays visible even with HideWhenOwned set.
    if (shown && HideWhenOwned && index >= 1 && index < static_cast<int>(keys::kRocketNames.size())) {
        shown = prefs().getFloat(keys::RocketBuyKey(index)) != 2;
    }
    if (target->activeSelf() != shown) {
        target->setActive(shown);
    }
}

void ShownWithRocket::Describe(TypeBuilder<ShownWithRocket>& type) {
    type.field("Target", &ShownWithRocket::Target)
        .field("RocketIndex", &ShownWithRocket::RocketIndex)
        .field("HideWhenOwned", &ShownWithRocket::HideWhenOwned);
}
ORBIT_REGISTER_COMPONENT(ShownWithRocket);

} // namespace orbit
