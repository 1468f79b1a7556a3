/*
 * Polls the ownership keys of seven rockets in the preference store and passes each value, with
 * that rocket's two buttons, to ShowBuyOrSelect. There is no purchase callback here: the store is
 * the link, so a key that changes takes effect on the buttons at the next Update. Start checks the
 * references once, and an unset one does not stop the polling.
 */
#include "shop/BuyCheck.h"

#include "platform/PreferenceStore.h"
#include "shop/OwnedButtons.h"
#include "shop/SceneChecks.h"
#include "state/PrefKeys.h"

namespace orbit {

void BuyCheck::Start() {
    WarnUnsetReferences(*this);
}

// The seven copies are overwritten from the store every frame before any button is touched, so
// changing a field from elsewhere has no lasting effect; the stored key decides. A further rocket
// needs its read, its swap call and its Describe entries added together.
void BuyCheck::Update() {
    StingerBuy = prefs().getFloat(keys::kStingerBuy);
    ShuttleBuy = prefs().getFloat(keys::kShuttleBuy);
    ShuttleBoosterBuy = prefs().getFloat(keys::kShuttleBoosterBuy);
    SoyuzBuy = prefs().getFloat(keys::kSoyuzBuy);
    ApolloBuy = prefs().getFloat(keys::kApolloBuy);
    MoonLanderBuy = prefs().getFloat(keys::kMoonLanderBuy);
    SpaceStationBuy = prefs().getFloat(keys::kSpaceStationBuy);

    // Only the exact value 2 counts as owned: StingerBuy at 2 hides BuyButtonStinger and shows
    // SelectButtonStinger, while 0 or 1 does the reverse. A null button is skipped and its partner
    // is still switched.
    ShowBuyOrSelect(StingerBuy, BuyButtonStinger.get(), SelectButtonStinger.get());
    ShowBuyOrSelect(ShuttleBuy, BuyButtonShuttle.get(), SelectButtonShuttle.get());
    ShowBuyOrSelect(ShuttleBoosterBuy, BuyButtonShuttleBooster.get(), SelectButtonShuttleBooster.get());
    ShowBuyOrSelect(SoyuzBuy, BuyButtonSoyuz.get(), SelectButtonSoyuz.get());
    ShowBuyOrSelect(ApolloBuy, BuyButtonApollo.get(), SelectButtonApollo.get());
    ShowBuyOrSelect(MoonLanderBuy, BuyButtonMoonLander.get(), SelectButtonMoonLander.get());
    ShowBuyOrSelect(SpaceStationBuy, BuyButtonSpaceStation.get(), SelectButtonSpaceStation.get());
}

void BuyCheck::Describe(TypeBuilder<BuyCheck>& type) {
    type.field("BuyButtonStinger", &BuyCheck::BuyButtonStinger)
        .field("SelectButtonStinger", &BuyCheck::SelectButtonStinger)
        .field("BuyButtonShuttle", &BuyCheck::BuyButtonShuttle)
        .field("SelectButtonShuttle", &BuyCheck::SelectButtonShuttle)
        .field("BuyButtonShuttleBooster", &BuyCheck::BuyButtonShuttleBooster)
        .field("SelectButtonShuttleBooster", &BuyCheck::SelectButtonShuttleBooster)
        .field("BuyButtonSoyuz", &BuyCheck::BuyButtonSoyuz)
        .field("SelectButtonSoyuz", &BuyCheck::SelectButtonSoyuz)
        .field("BuyButtonApollo", &BuyCheck::BuyButtonApollo)
        .field("SelectButtonApollo", &BuyCheck::SelectButtonApollo)
        .field("BuyButtonMoonLander", &BuyCheck::BuyButtonMoonLander)
        .field("SelectButtonMoonLander", &BuyCheck::SelectButtonMoonLander)
        .field("BuyButtonSpaceStation", &BuyCheck::BuyButtonSpaceStation)
        .field("SelectButtonSpaceStation", &BuyCheck::SelectButtonSpaceStation)
        .field("StingerBuy", &BuyCheck::StingerBuy)
        .field("ShuttleBuy", &BuyCheck::ShuttleBuy)
        .field("ShuttleBoosterBuy", &BuyCheck::ShuttleBoosterBuy)
        .field("SoyuzBuy", &BuyCheck::SoyuzBuy)
        .field("ApolloBuy", &BuyCheck::ApolloBuy)
        .field("MoonLanderBuy", &BuyCheck::MoonLanderBuy)
        .field("SpaceStationBuy", &BuyCheck::SpaceStationBuy);
}
ORBIT_REGISTER_COMPONENT(BuyCheck);

} // namespace orbit
