/*
 * Looks up both quick-pick lists by type at Start, and on a press calls MenuActive on the one
 * chosen by the number in Scene. Configuration problems are reported once at Start; the press
 * handler stays silent about them.
 */
#include "shop/MenuBtn.h"

#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace orbit {
namespace {

constexpr float kRocketList = 3;
constexpr float kPlanetList = 4;

} // namespace

// A list that is found replaces whatever the reference held; when none is found, the reference
// keeps its earlier value, and the checks below judge that value.
void MenuBtn::Start() {
    if (sMenu* rockets = scene().findObjectOfType<sMenu>()) {
        Smenu = rockets->ref<sMenu>();
    }
    if (Bmenu* planets = scene().findObjectOfType<Bmenu>()) {
        bmenu = planets->ref<Bmenu>();
    }
    // Only the list the button opens has to exist, so that is the one worth a warning.
    const bool rocketsMissing = Scene == kRocketList && !Smenu;
    // With Scene at 4 and no rocket list present, nothing is reported as long as bmenu is set.
    const bool planetsMissing = Scene == kPlanetList && !bmenu;
    if (rocketsMissing || planetsMissing) {
        log().warning("MenuBtn on '" + gameObject().path() + "': Scene " + NumberText(Scene) +
                      " opens a list this scene does not have");
    } else if (Scene != kRocketList && Scene != kPlanetList) {
        log().warning("MenuBtn on '" + gameObject().path() + "': Scene " + NumberText(Scene) +
                      " names no list (3 rockets, 4 planets); its presses do nothing");
    }
}

void MenuBtn::OnPointerDown() {
    if (Scene == kRocketList) {
        // The reference is resolved again at each press, so a missing list makes the press do
        // nothing.
        if (sMenu* rockets = Smenu.get()) {
            rockets->MenuActive();
        }
    }
    if (Scene == kPlanetList) {
        if (Bmenu* planets = bmenu.get()) {
            planets->MenuActive();
        }
    }
}

void MenuBtn::Describe(TypeBuilder<MenuBtn>& type) {
    type.field("Scene", &MenuBtn::Scene).field("Smenu", &MenuBtn::Smenu).field("bmenu", &MenuBtn::bmenu);
}
ORBIT_REGISTER_COMPONENT(MenuBtn);

} // namespace orbit
