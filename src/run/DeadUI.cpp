/*
 * Joins two sources: the score comes from the PointTrigger that Start looks up once, the highscore
 * from the store. Update also refreshes the cool-down fields that restartButton relies on.
 */
#include "run/DeadUI.h"

#include "platform/NumberText.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "run/PointTrigger.h"
#include "state/PrefKeys.h"

namespace orbit {

void DeadUI::Start() {
    if (PointTrigger* found = scene().findObjectOfType<PointTrigger>()) {
        pointTrigger = found->ref<PointTrigger>();
    }
}

void DeadUI::Update() {
    // Without a point trigger in the scene the score text keeps whatever it already shows.
    if (Text* text = ScoreTXT.get(); text != nullptr && pointTrigger) {
        text->text = NumberText(pointTrigger->PointScore);
    }
    HSscore = prefs().getFloat(keys::kHighscore);
    if (Text* text = HighScoreText.get()) {
        text->text = NumberText(HSscore);
    }
    WaitReward = prefs().getFloat(keys::kWaitReward25);
    Watchable = prefs().getFloat(keys::kWatchableFloat);
}

void DeadUI::restartButton() {
    engine().scenes().reloadActiveScene();
    // Counts only while the cool-down mark is 4, using the values of the last Update.
    // RewardRandomizer ends the cool-down when the count reaches 4.
    if (WaitReward == 4) {
        Watchable += 1;
        prefs().setFloat(keys::kWatchableFloat, Watchable);
    }
}

void DeadUI::Describe(TypeBuilder<DeadUI>& type) {
    type.field("ScoreTXT", &DeadUI::ScoreTXT)
        .field("HighScoreText", &DeadUI::HighScoreText)
        .field("HSscore", &DeadUI::HSscore)
        .field("WaitReward", &DeadUI::WaitReward)
        .field("Watchable", &DeadUI::Watchable)
        .method("restartButton", &DeadUI::restartButton);
}
ORBIT_REGISTER_COMPONENT(DeadUI);

} // namespace orbit
