/*
 * Polls the selection preferences every frame and switches each skin object to match, so a new
 * selection shows at the next Update without any notification. A value of 2 means selected. Each
 * key is judged on its own, so showing a single skin depends on whoever writes the keys leaving
 * just one of them selected.
 */
#include "run/SkinManager.h"

#include "platform/PreferenceStore.h"
#include "run/Shown.h"
#include "state/PrefKeys.h"

namespace orbit {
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

    // Unlike the others, the default rocket also shows at 0. With DefaultSelect at 0 and
    // StingerSelect at 2 both skins would show, so selecting another rocket has to move the
    // default key to some other value, such as 1.
    SetShown(DefaultSkin, DefaultSelect == 0 || DefaultSelect == 2);
    SetShown(StingerSkin, StingerSelect == 2);
    SetShown(ShuttleSkin, ShuttleSelect == 2);
    SetShown(ShuttleBoosterSkin, ShuttleBoosterSelect == 2);
    SetShown(SoyuzSkin, SoyuzSelect == 2);
    SetShown(ApolloSkin, ApolloSelect == 2);
    SetShown(MoonLanderSkin, MoonLanderSelect == 2);
    SetShown(SpaceStationSkin, SpaceStationSelect == 2);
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
