/*
 * Detects purchases by watching the preference store, not by being told of them. Start gathers the
 * distinct keys of the scene's buy buttons and notes which are already owned; Update compares each
 * key with its last known state and plays the effects when one has become owned.
 */
#include "shop/PurchaseCelebration.h"

#include "platform/PreferenceStore.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "shop/BuyBtn.h"
#include "state/GameState.h"

#include <algorithm>

namespace orbit {
namespace {

// Walks the subtree depth first and adds each BuyID once, so two buttons for the same item make
// one watched entry.
void collectKeys(Transform& transform, std::vector<std::string>& keys) {
    for (const BuyBtn* button : transform.gameObject().getComponents<BuyBtn>()) {
        if (std::find(keys.begin(), keys.end(), button->BuyID) == keys.end()) {
            keys.push_back(button->BuyID);
        }
    }
    for (int i = 0; i < transform.childCount(); ++i) {
        collectKeys(transform.child(i), keys);
    }
}

} // namespace

void PurchaseCelebration::Start() {
    std::vector<std::string> keys;
    for (Transform* root : gameObject().scene().rootTransforms()) {
        collectKeys(*root, keys);
    }
    for (std::string& key : keys) {
        // This first reading is the baseline that keeps items owned before the scene loaded from
        // being celebrated. It is taken before key is moved from.
        const bool owned = prefs().getFloat(key) == kFlagOwned;
        watched_.push_back({std::move(key), owned});
    }
}

void PurchaseCelebration::Update() {
    bool bought = false;
    for (Watched& item : watched_) {
        const bool owned = prefs().getFloat(item.key) == kFlagOwned;
        // Only the change from not owned to owned counts. The loop runs on after a hit so every
        // item's state is updated; two purchases in one frame therefore give one celebration.
        bought = bought || (owned && !item.owned);
        item.owned = owned;
    }
    if (!bought) {
        return;
    }
    ++celebrations_;
    if (ParticleSystem* burst = Burst.get()) {
        burst->stop();
        burst->play();
    }
    if (AudioSource* fanfare = Fanfare.get()) {
        fanfare->play();
    }
}

void PurchaseCelebration::Describe(TypeBuilder<PurchaseCelebration>& type) {
    type.field("Burst", &PurchaseCelebration::Burst).field("Fanfare", &PurchaseCelebration::Fanfare);
}
ORBIT_REGISTER_COMPONENT(PurchaseCelebration);

} // namespace orbit
