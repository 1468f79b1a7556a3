/*
 * Turns one ownership value into opposite active states for a pair of buttons, each null-checked
 * separately so one can be absent.
 */
#include "shop/OwnedButtons.h"

#include "platform/scene/GameObject.h"
#include "state/GameState.h"

namespace orbit {

void ShowBuyOrSelect(float ownership, GameObject* buyButton, GameObject* selectButton) {
    const bool owned = ownership == kFlagOwned;
    if (buyButton != nullptr) {
        buyButton->setActive(!owned);
    }
    if (selectButton != nullptr) {
        selectButton->setActive(owned);
    }
}

} // namespace orbit
