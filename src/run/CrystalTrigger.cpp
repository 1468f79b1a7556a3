/*
 * Credits pickups through a copy of the balance that Update refreshes from the store every frame.
 */
#include "run/CrystalTrigger.h"

#include "platform/PreferenceStore.h"
#include "platform/physics/Collider.h"
#include "run/Shown.h"
#include "state/PrefKeys.h"

namespace orbit {

void CrystalTrigger::Update() {
    PlusCrystal = prefs().getFloat(keys::kCrystal);
}

void CrystalTrigger::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("PlusCrystal")) {
        return;
    }
    // Raising the field too lets two pickups between updates both count: from 10, the first stores
    // 12 and the second 14.
    PlusCrystal += 2;
    prefs().setFloat(keys::kCrystal, PlusCrystal);
    if (AudioSource* sound = GemPickup.get()) {
        sound->play();
    }
    // A pickup while the notice is up starts no second routine, so its time is not extended.
    if (GameObject* notice = CurrentCrystalText.get(); notice != nullptr && !notice->activeSelf()) {
        startRoutine(DisplayCtext());
    }
}

Routine CrystalTrigger::DisplayCtext() {
    return ShowForSeconds(CurrentCrystalText, 2.0);
}

void CrystalTrigger::Describe(TypeBuilder<CrystalTrigger>& type) {
    type.field("PlusCrystal", &CrystalTrigger::PlusCrystal)
        .field("CurrentCrystalText", &CrystalTrigger::CurrentCrystalText)
        .field("GemPickup", &CrystalTrigger::GemPickup);
}
ORBIT_REGISTER_COMPONENT(CrystalTrigger);

} // namespace orbit
