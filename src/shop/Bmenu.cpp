/*
 * Opens and closes the planet list and passes a pick on to the carousel. The planet handlers all
 * go through pick, which closes the list and writes an index into BiomeList::PlusNummerB; the
 * carousel then glides there in its own Update. Whether the list is open is not recorded here.
 */
#include "shop/Bmenu.h"

#include "platform/scene/Scene.h"
#include "shop/QuickPickPanels.h"
#include "shop/SceneChecks.h"

namespace orbit {

void Bmenu::Start() {
    if (BiomeList* found = scene().findObjectOfType<BiomeList>()) {
        biomeList = found->ref<BiomeList>();
    }
    // This comes after the lookup, so a carousel that was just found is not reported as unset.
    WarnUnsetReferences(*this);
}

void Bmenu::MenuActive() {
    // The five objects are matched by position, so their order must stay the same here and in
    // MenuInactive.
    SetQuickPickOpen(
        {ScrollMenu.get(), ScrollBackGround.get(), ScrollBlocker.get(), GemsIcon.get(), Xbutton.get()}, true);
}

void Bmenu::MenuInactive() {
    SetQuickPickOpen(
        {ScrollMenu.get(), ScrollBackGround.get(), ScrollBlocker.get(), GemsIcon.get(), Xbutton.get()},
        false);
}

void Bmenu::MenuClick() {
    MenuActive();
}

void Bmenu::pick(float index) {
    MenuInactive();
    // Without a carousel the list still closes and the index is dropped.
    if (BiomeList* list = biomeList.get()) {
        list->PlusNummerB = index;
    }
}

// The numbers passed by these four handlers are row numbers of kSlots in BiomeList.cpp.
void Bmenu::MarsClick() {
    pick(0);
}
void Bmenu::SaturnClick() {
    pick(1);
}
void Bmenu::MoonClick() {
    pick(2);
}
void Bmenu::NeptuneClick() {
    pick(3);
}

void Bmenu::Describe(TypeBuilder<Bmenu>& type) {
    type.field("ScrollMenu", &Bmenu::ScrollMenu)
        .field("ScrollBackGround", &Bmenu::ScrollBackGround)
        .field("ScrollBlocker", &Bmenu::ScrollBlocker)
        .field("GemsIcon", &Bmenu::GemsIcon)
        .field("Xbutton", &Bmenu::Xbutton)
        .field("biomeList", &Bmenu::biomeList)
        .method("MenuActive", &Bmenu::MenuActive)
        .method("MenuInactive", &Bmenu::MenuInactive)
        .method("MenuClick", &Bmenu::MenuClick)
        .method("MarsClick", &Bmenu::MarsClick)
        .method("SaturnClick", &Bmenu::SaturnClick)
        .method("MoonClick", &Bmenu::MoonClick)
        .method("NeptuneClick", &Bmenu::NeptuneClick);
}
ORBIT_REGISTER_COMPONENT(Bmenu);

} // namespace orbit
