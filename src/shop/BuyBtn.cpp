#include "shop/BuyBtn.h"

#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/PreferenceStore.h"
#include "platform/scene/GameObject.h"
#include "shop/ItemKeys.h"
#include "state/GameState.h"
#include "state/PrefKeys.h"

#include <cmath>

namespace orbit {

std::string BuyBtn::problem() const {
    if (!IsOwnershipKey(BuyID)) {
        return "BuyID '" + BuyID + "' is not the ownership key of an item that can be bought";
    }
    if (!std::isfinite(CrystalCost) || CrystalCost < 0) {
        return "CrystalCost " + NumberText(CrystalCost) + " is not a price";
    }
    return {};
}

void BuyBtn::Start() {
    if (const std::string why = problem(); !why.empty()) {
        log().error("BuyBtn on '" + gameObject().path() + "': " + why + "; its presses buy nothing");
    }
}

void BuyBtn::Update() {
    Crystal = prefs().getFloat(keys::kCrystal);
}

void BuyBtn::OnPointerDown() {
    if (const std::string why = problem(); !why.empty()) {
        log().error("BuyBtn on '" + gameObject().path() + "' ignored a press: " + why);
        return;
    }
    // The balance is read at the press, not taken from the last frame's copy, so a balance changed since
    // then (a grant paid, another purchase this frame) is neither lost nor spent twice.
    Crystal = prefs().getFloat(keys::kCrystal);
    if (prefs().getFloat(BuyID) == kFlagOwned) {
        return;
    }
    // Having exactly the price is enough.
    if (!(Crystal >= CrystalCost)) {
        return;
    }
    prefs().setFloat(BuyID, kFlagOwned);
    Crystal = Crystal - CrystalCost;
    prefs().setFloat(keys::kCrystal, Crystal);
}

void BuyBtn::Describe(TypeBuilder<BuyBtn>& type) {
    type.field("BuyID", &BuyBtn::BuyID)
        .field("Crystal", &BuyBtn::Crystal)
        .field("CrystalCost", &BuyBtn::CrystalCost);
}
ORBIT_REGISTER_COMPONENT(BuyBtn);

} // namespace orbit
