/*
 * A click activates the start screen first and then deactivates the menu; each reference is
 * checked separately, so an unset one skips its own half and the other still happens.
 */
#include "shop/PlayBtn.h"

#include "platform/scene/GameObject.h"
#include "shop/SceneChecks.h"

namespace orbit {

void PlayBtn::Start() {
    WarnUnsetReferences(*this);
}

void PlayBtn::PlayClick() {
    if (GameObject* screen = StartScreen.get()) {
        screen->setActive(true);
    }
    if (GameObject* menu = Menu.get()) {
        menu->setActive(false);
    }
}

void PlayBtn::Describe(TypeBuilder<PlayBtn>& type) {
    type.field("StartScreen", &PlayBtn::StartScreen)
        .field("Menu", &PlayBtn::Menu)
        .method("PlayClick", &PlayBtn::PlayClick);
}
ORBIT_REGISTER_COMPONENT(PlayBtn);

} // namespace orbit
