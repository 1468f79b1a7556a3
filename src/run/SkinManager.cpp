#include "run/SkinManager.h"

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

void SkinManager::Update() {
    PreferenceStore& store = prefs();
    DefaultSelect = store.getFloat(keys::kDefaultSelect);
    StingerSelect = store.getFloat(keys::kStingerSelect);
    ShuttleSelect = store.getFloat(keys::kShuttleSelect);
    ShuttleBoosterSelect = store.getFloat(keys::kShuttleBoosterSelect);
    SoyuzSelect = store.getFloat(keys::kSoyuzSelect);
    ApolloSelect = store.getFloat(keys::kApolloSelect);
    MoonLanderSelect = store.getFloat(keys::kMoonLanderSelect);
    SpaceStationSelect = store.getFloat(keys::kSpaceStationSelect);

    showWhen(DefaultSkin, DefaultSelect == 0 || DefaultSelect == 2);
    showWhen(StingerSkin, StingerSelect == 2);
    showWhen(ShuttleSkin, ShuttleSelect == 2);
    showWhen(ShuttleBoosterSkin, ShuttleBoosterSelect == 2);
    showWhen(SoyuzSkin, SoyuzSelect == 2);
    showWhen(ApolloSkin, ApolloSelect == 2);
    showWhen(MoonLanderSkin, MoonLanderSelect == 2);
    showWhen(SpaceStationSkin, SpaceStationSelect == 2);
}

void SkinManager::Describe(TypeBuilder<SkinManager>& type) {
    type.field("DefaultSkin", &SkinManager::DefaultSkin)
        .field("StingerSkin", &SkinManager::StingerSkin)
        .field("ShuttleSkin", &SkinManager::ShuttleSkin)
        .field("ShuttleBoosterSkin", &SkinManager::ShuttleBoosterSkin)
        .field("SoyuzSkin", &SkinManager::SoyuzSkin)
        .field("ApolloSkin", &SkinManager::ApolloSkin)
        .field("MoonLanderSkin", &SkinManager::MoonLanderSkin)
        .field("SpaceStationSkin", &SkinManager::SpaceStationSkin);
}
ORBIT_REGISTER_COMPONENT(SkinManager);

} // namespace orbit
