/*
 * Takes the score and the end of the run from two components found at start, and sets the
 * visibility and text of each display from them every frame. The highscore read in Start is the
 * only value kept between frames. Display references are checked one by one, so an unset one is
 * skipped while the others still update.
 */
#include "run/RunScoreHud.h"

#include "platform/NumberText.h"
#include "platform/PreferenceStore.h"
#include "platform/scene/Scene.h"
#include "run/PointTrigger.h"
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
    // Has to be read before a wall contact stores a new highscore. If the best was 10 and the run
    // ends at 12, the stored value becomes 12, and only this copy still lets 12 > 10 show the
    // badge.
    bestBefore = prefs().getFloat(keys::kHighscore);
}

void RunScoreHud::Update() {
    const float score = pointTrigger ? pointTrigger->PointScore : 0.0f;
    const bool over = wallTouch && wallTouch->shake;
    const GameObject* start = StartScreen.get();
    // A missing start screen counts as not flying, which keeps the HUD hidden.
    const bool flying = start != nullptr && !start->activeSelf() && !over;
    if (GameObject* counter = CrystalCounter.get()) {
        const GameObject* menu = Menu.get();
        counter->setActive(menu == nullptr || !menu->activeInHierarchy());
    }
    if (GameObject* hud = Hud.get()) {
        hud->setActive(flying);
    }
    if (Text* text = ScoreText.get()) {
        text->text = NumberText(score);
    }
    if (GameObject* badge = NewBestBadge.get()) {
        badge->setActive(over && score > bestBefore);
    }
}

void RunScoreHud::Describe(TypeBuilder<RunScoreHud>& type) {
    type.field("Menu", &RunScoreHud::Menu)
        .field("CrystalCounter", &RunScoreHud::CrystalCounter)
        .field("Hud", &RunScoreHud::Hud)
        .field("ScoreText", &RunScoreHud::ScoreText)
        .field("StartScreen", &RunScoreHud::StartScreen)
        .field("NewBestBadge", &RunScoreHud::NewBestBadge)
        .field("bestBefore", &RunScoreHud::bestBefore);
}
ORBIT_REGISTER_COMPONENT(RunScoreHud);

} // namespace orbit
