/*
 * Answers the main menu's presses in one of two ways. Panel and transition buttons swap a pair of
 * objects through switchPanels, with StartMenu as the second of each pair, while the haptics
 * buttons load a scene by name through the engine's scene manager. Which panel is open is not
 * recorded here; it shows only in which objects are active.
 */
#include "shop/Btn.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "shop/SceneChecks.h"
#include "shop/SceneNames.h"

namespace orbit {
namespace {

/// Switches `first` to `firstActive`, then `second` to `secondActive`; missing objects are skipped.
void switchPanels(const Ref<GameObject>& first, bool firstActive, const Ref<GameObject>& second,
                  bool secondActive) {
    // Each object is checked on its own, so a missing first one does not stop the second from
    // being switched.
    if (GameObject* object = first.get()) {
        object->setActive(firstActive);
    }
    if (GameObject* object = second.get()) {
        object->setActive(secondActive);
    }
}

} // namespace

void Btn::Start() {
    WarnUnsetReferences(*this);
}

void Btn::ShopSceneClick() {
    // No scene is loaded here; activating the transition object is all this press does toward
    // leaving the menu.
    switchPanels(ShopTransition, true, StartMenu, false);
}

void Btn::LeaderBoardSceneClick() {
    switchPanels(LboardTransition, true, StartMenu, false);
}

void Btn::BiomeShopSceneClick() {
    switchPanels(BiomeTransition, true, StartMenu, false);
}

void Btn::SettingMenuClick() {
    switchPanels(SettingMenu, true, StartMenu, false);
}

void Btn::SettingMenuCloseClick() {
    // The same pair as in SettingMenuClick with both flags flipped. Without the second half,
    // closing the panel would leave StartMenu hidden.
    switchPanels(SettingMenu, false, StartMenu, true);
}

void Btn::SocialMenuClick() {
    // Only this pair is touched, so a settings panel that is already open stays open.
    switchPanels(SocialssMenu, true, StartMenu, false);
}

void Btn::SocialMenuCloseClick() {
    switchPanels(SocialssMenu, false, StartMenu, true);
}

void Btn::hapticscene() {
    // Loads directly, without a transition object and without hiding StartMenu first.
    engine().scenes().loadScene(scenes::kHapticTest);
}

void Btn::HapticTest() {
    // Mind the names: this method loads kHapticFB, while kHapticTest belongs to hapticscene.
    engine().scenes().loadScene(scenes::kHapticFB);
}

void Btn::Describe(TypeBuilder<Btn>& type) {
    type.field("SettingMenu", &Btn::SettingMenu)
        .field("SocialssMenu", &Btn::SocialssMenu)
        .field("StartMenu", &Btn::StartMenu)
        .field("ShopTransition", &Btn::ShopTransition)
        .field("LboardTransition", &Btn::LboardTransition)
        .field("BiomeTransition", &Btn::BiomeTransition)
        .method("ShopSceneClick", &Btn::ShopSceneClick)
        .method("LeaderBoardSceneClick", &Btn::LeaderBoardSceneClick)
        .method("BiomeShopSceneClick", &Btn::BiomeShopSceneClick)
        .method("SettingMenuClick", &Btn::SettingMenuClick)
        .method("SettingMenuCloseClick", &Btn::SettingMenuCloseClick)
        .method("SocialMenuClick", &Btn::SocialMenuClick)
        .method("SocialMenuCloseClick", &Btn::SocialMenuCloseClick)
        .method("hapticscene", &Btn::hapticscene)
        .method("HapticTest", &Btn::HapticTest);
}
ORBIT_REGISTER_COMPONENT(Btn);

} // namespace orbit
