#include "run/Biomemanager.h"

#include "platform/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace orbit {
namespace {

void showWhen(const Ref<GameObject>& object, bool shown) {
    if (GameObject* target = object.get()) {
        target->setActive(shown);
    }
}

} // namespace

void Biomemanager::Update() {
    PreferenceStore& store = prefs();
    DefaultMarsSelect = store.getFloat(keys::kDefaultMarsSelect);
    MoonSelect = store.getFloat(keys::kMoonSelect);
    SaturnSelect = store.getFloat(keys::kSaturnSelect);
    NeptuneSelect = store.getFloat(keys::kNeptuneSelect);
    showWhen(DefaultMarsBiome, DefaultMarsSelect == 0 || DefaultMarsSelect == 2);
    showWhen(MoonBiome, MoonSelect == 2);
    showWhen(SaturnBiome, SaturnSelect == 2);
    showWhen(NeptuneBiome, NeptuneSelect == 2);
}

void Biomemanager::Describe(TypeBuilder<Biomemanager>& type) {
    type.field("DefaultMarsBiome", &Biomemanager::DefaultMarsBiome)
        .field("MoonBiome", &Biomemanager::MoonBiome)
        .field("SaturnBiome", &Biomemanager::SaturnBiome)
        .field("NeptuneBiome", &Biomemanager::NeptuneBiome);
}
ORBIT_REGISTER_COMPONENT(Biomemanager);

} // namespace orbit
