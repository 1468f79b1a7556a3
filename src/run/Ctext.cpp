/*
 * Polls the balance instead of being told of changes, so pickups and paid grants appear at its
 * next update without calling it.
 */
#include "run/Ctext.h"

#include "platform/NumberText.h"
#include "platform/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace orbit {

void Ctext::Update() {
    Crystal = prefs().getFloat(keys::kCrystal);
    if (Text* counter = CrystalQuantity.get()) {
        counter->text = NumberText(Crystal);
    }
}

void Ctext::Describe(TypeBuilder<Ctext>& type) {
    type.field("CrystalQuantity", &Ctext::CrystalQuantity).field("Crystal", &Ctext::Crystal);
}
ORBIT_REGISTER_COMPONENT(Ctext);

} // namespace orbit
