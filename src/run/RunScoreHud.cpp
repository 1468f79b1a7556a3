/*
 * Works out what is on screen afresh each frame from the score, the wall flag and the start flag,
 * keeping no state of its own beyond the best score read in Start. Missing objects are skipped,
 * and a missing source counts as score 0, not over or not started.
 */
#include "run/RunScoreHud.h"

#include "platform/PreferenceStore.h"
#include "platform/scene/Scene.h"
#include "run/PointTrigger.h"
#include "run/StartUI.h"
#include "run/WallTouch.h"
#include "state/PrefKeys.h"

namespace orbit {

void RunScoreHud::Start() {
    if (PointTrigger* found = scene().findObjectOfType<PointTrigger>()) {
        pointTrigger = found->ref<PointTrigger>();
    }
    if (WallTouch* touch = scene().findObjectOfType<WallTouch>()) {
        wallTouch = touch->ref<WallTouch>();
    }
    if (StartUI* start = scene().findObjectOfType<StartUI>()) {
        startUi = start->ref<StartUI>();
    }
    // Read once, because the stored value can change during the run: with 10 here and a final
    // score of 12, the store then holds 12, and 12 > 12 would fail.
    bestBefore = prefs().getFloat(keys::kHighscore);
}

void RunScoreHud::Update() {
    const float score = pointTrigger ? pointTrigger->PointScore : 0.0f;
    const bool over = wallTouch && wallTouch->shake;
    const bool started = startUi && startUi->RunStarted();
    GameObject* menu = Menu.get();
    // Done before the counter's check, so the counter appears in the same frame in which the menu
    // goes.
    if (menu != nullptr && started && menu->activeSelf()) {
        menu->setActive(false);
    }
    if (GameObject* counter = CrystalCounter.get()) {
        counter->setActive(menu == nullptr || !menu->activeInHierarchy());
    }
    if (GameObject* hud = Hud.get()) {
        hud->setActive(started);
    }
    if (GameObject* badge = NewBestBadge.get()) {
        badge->setActive(over && score > bestBefore);
    }
    // Repeated every frame after the end, so a notice switched on late is hidden again.
    if (over) {
        for (const Ref<GameObject>& notice : Notices) {
            if (GameObject* shown = notice.get()) {
                shown->setActive(false);
            }
        }
    }
}

void RunScoreHud::Describe(TypeBuilder<RunScoreHud>& type) {
    type.field("Menu", &RunScoreHud::Menu)
        .field("CrystalCounter", &RunScoreHud::CrystalCounter)
        .field("Hud", &RunScoreHud::Hud)
        .field("NewBestBadge", &RunScoreHud::NewBestBadge)
        .field("Notices", &RunScoreHud::Notices)
        .field("bestBefore", &RunScoreHud::bestBefore);
}
ORBIT_REGISTER_COMPONENT(RunScoreHud);

} // namespace orbit
