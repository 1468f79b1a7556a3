/*
 * Works out one flag per frame, whether a menu screen is visible, and holds two music objects in
 * opposite active states to match it.
 */
#include "effects/MusicSwitch.h"

#include "platform/scene/GameObject.h"

#include <algorithm>

namespace orbit {

void MusicSwitch::Update() {
    const bool menuShown =
        std::any_of(MenuScreens.begin(), MenuScreens.end(), [](const Ref<GameObject>& screen) {
            const GameObject* shown = screen.get();
            // A screen under an inactive parent counts as hidden, as does an empty reference; with
            // no screens listed, the run's music plays.
            return shown != nullptr && shown->activeInHierarchy();
        });
    // Only a change touches the flags, so a playing loop is never restarted.
    if (GameObject* menu = MenuMusic.get(); menu != nullptr && menu->activeSelf() != menuShown) {
        menu->setActive(menuShown);
    }
    // This object should be the opposite of menuShown, so equal flags mean it has to change.
    if (GameObject* run = RunMusic.get(); run != nullptr && run->activeSelf() == menuShown) {
        run->setActive(!menuShown);
    }
}

void MusicSwitch::Describe(TypeBuilder<MusicSwitch>& type) {
    type.field("MenuMusic", &MusicSwitch::MenuMusic)
        .field("RunMusic", &MusicSwitch::RunMusic)
        .field("MenuScreens", &MusicSwitch::MenuScreens);
}
ORBIT_REGISTER_COMPONENT(MusicSwitch);

} // namespace orbit
