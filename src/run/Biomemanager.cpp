/*
 * Polls four selection keys and switches each scenery by its own key alone, so whoever selects one
 * planet must also clear the other keys for a single scenery to show.
 */
#include "run/Biomemanager.h"

#include "platform/PreferenceStore.h"
#include "run/Shown.h"
#include "state/PrefKeys.h"

namespace orbit {
void Biomemanager::Update() {
    PreferenceStore& store = prefs();
    DefaultMarsSelect = store.getFloat(keys::kDefaultMarsSelect);
    MoonSelect = store.getFloat(keys::kMoonSelect);
    SaturnSelect = store.getFloat(keys::kSaturnSelect);
    NeptuneSelect = store.getFloat(keys::kNeptuneSelect);
    // Mars also shows at 0, before any choice is stored; the others need exactly 2.
    SetShown(DefaultMarsBiome, DefaultMarsSelect == 0 || DefaultMarsSelect == 2);
    SetShown(MoonBiome, MoonSelect == 2);
    SetShown(SaturnBiome, SaturnSelect == 2);
    SetShown(NeptuneBiome, NeptuneSelect == 2);
}

void Biomemanager::Describe(TypeBuilder<Biomemanager>& type) {
    type.field("DefaultMarsBiome", &Biomemanager::DefaultMarsBiome)
        .field("MoonBiome", &Biomemanager::MoonBiome)
        .field("SaturnBiome", &Biomemanager::SaturnBiome)
        .field("NeptuneBiome", &Biomemanager::NeptuneBiome);
}
ORBIT_REGISTER_COMPONENT(Biomemanager);

} // namespace orbit
