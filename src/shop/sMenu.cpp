/*
 * Turns clicks into two effects: the panel switch in QuickPickPanels, and a new PlusNummer for the
 * carousel. Each rocket's handler passes its fixed index to pick, and the carousel acts on the
 * number in its own Update.
 */
#include "shop/sMenu.h"

#include "platform/scene/Scene.h"
#include "shop/QuickPickPanels.h"
#include "shop/SceneChecks.h"

namespace orbit {

void sMenu::Start() {
    if (RocketList* found = scene().findObjectOfType<RocketList>()) {
        rocketList = found->ref<RocketList>();
    }
    // Comes after the lookup because rocketList is itself a registered reference and would
    // otherwise be reported before it was found.
    WarnUnsetReferences(*this);
}

void sMenu::MenuActive() {
    // The panels go in by position, in the member order of QuickPickPanels; all are GameObject
    // pointers, so a swapped pair would still compile.
    SetQuickPickOpen(
        {ScrollMenu.get(), ScrollBackGround.get(), ScrollBlocker.get(), GemsIcon.get(), Xbutton.get()}, true);
}

void sMenu::MenuInactive() {
    SetQuickPickOpen(
        {ScrollMenu.get(), ScrollBackGround.get(), ScrollBlocker.get(), GemsIcon.get(), Xbutton.get()},
        false);
}

void sMenu::MenuClick() {
    MenuActive();
}

// Closes first, so the list goes away even when there is no carousel to turn.
void sMenu::pick(float index) {
    MenuInactive();
    if (RocketList* list = rocketList.get()) {
        list->PlusNummer = index;
    }
}

// The numbers in these handlers must match the rows of kSlots in RocketList.cpp.
void sMenu::DefaultClick() {
    pick(0);
}
void sMenu::StingerClick() {
    pick(1);
}
void sMenu::SoyuzrClick() {
    pick(2);
}
void sMenu::ShuttleClick() {
    pick(3);
}
void sMenu::SpaceStationClick() {
    pick(4);
}
void sMenu::ApolloClick() {
    pick(5);
}
void sMenu::ShuttleBoosterClick() {
    pick(6);
}
void sMenu::MoonLanderClick() {
    pick(7);
}

void sMenu::Describe(TypeBuilder<sMenu>& type) {
    type.field("ScrollMenu", &sMenu::ScrollMenu)
        .field("ScrollBackGround", &sMenu::ScrollBackGround)
        .field("ScrollBlocker", &sMenu::ScrollBlocker)
        .field("GemsIcon", &sMenu::GemsIcon)
        .field("Xbutton", &sMenu::Xbutton)
        .field("rocketList", &sMenu::rocketList)
        .method("MenuActive", &sMenu::MenuActive)
        .method("MenuInactive", &sMenu::MenuInactive)
        .method("MenuClick", &sMenu::MenuClick)
        .method("DefaultClick", &sMenu::DefaultClick)
        .method("StingerClick", &sMenu::StingerClick)
        .method("SoyuzrClick", &sMenu::SoyuzrClick)
        .method("ShuttleClick", &sMenu::ShuttleClick)
        .method("SpaceStationClick", &sMenu::SpaceStationClick)
        .method("ApolloClick", &sMenu::ApolloClick)
        .method("ShuttleBoosterClick", &sMenu::ShuttleBoosterClick)
        .method("MoonLanderClick", &sMenu::MoonLanderClick);
}
ORBIT_REGISTER_COMPONENT(sMenu);

} // namespace orbit
