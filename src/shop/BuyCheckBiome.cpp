/*
 * Does for three planets what BuyCheck does for the rockets: each frame it copies the ownership
 * keys out of the preference store, then lets ShowBuyOrSelect switch each planet's pair of
 * buttons. The copies hold no state between frames that matters, since the next Update replaces
 * them.
 */
#include "shop/BuyCheckBiome.h"

#include "platform/PreferenceStore.h"
#include "shop/OwnedButtons.h"
#include "shop/SceneChecks.h"
#include "state/PrefKeys.h"

namespace orbit {

void BuyCheckBiome::Start() {
    WarnUnsetReferences(*this);
}

void BuyCheckBiome::Update() {
    MoonBuy = prefs().getFloat(keys::kMoonBuy);
    SaturnBuy = prefs().getFloat(keys::kSaturnBuy);
    NeptuneBuy = prefs().getFloat(keys::kNeptuneBuy);

    // Each value must travel with its own planet's pair. With MoonBuy at 2 and SaturnBuy at 0,
    // Moon shows its select button and Saturn its buy button.
    ShowBuyOrSelect(MoonBuy, BuyButtonMoon.get(), SelectButtonMoon.get());
    ShowBuyOrSelect(SaturnBuy, BuyButtonSaturn.get(), SelectButtonSaturn.get());
    ShowBuyOrSelect(NeptuneBuy, BuyButtonNeptune.get(), SelectButtonNeptune.get());
}

void BuyCheckBiome::Describe(TypeBuilder<BuyCheckBiome>& type) {
    type.field("BuyButtonMoon", &BuyCheckBiome::BuyButtonMoon)
        .field("SelectButtonMoon", &BuyCheckBiome::SelectButtonMoon)
        .field("BuyButtonSaturn", &BuyCheckBiome::BuyButtonSaturn)
        .field("SelectButtonSaturn", &BuyCheckBiome::SelectButtonSaturn)
        .field("BuyButtonNeptune", &BuyCheckBiome::BuyButtonNeptune)
        .field("SelectButtonNeptune", &BuyCheckBiome::SelectButtonNeptune)
        .field("MoonBuy", &BuyCheckBiome::MoonBuy)
        .field("SaturnBuy", &BuyCheckBiome::SaturnBuy)
        .field("NeptuneBuy", &BuyCheckBiome::NeptuneBuy);
}
ORBIT_REGISTER_COMPONENT(BuyCheckBiome);

} // namespace orbit
