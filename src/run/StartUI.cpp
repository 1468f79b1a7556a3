/*
 * Links the start button to the rocket: a press sets Movement's speed and the flag that other run
 * components read through RunStarted. The highscore text is refreshed from the preferences every
 * frame.
 */
#include "run/StartUI.h"

#include "platform/NumberText.h"
#include "platform/PreferenceStore.h"
#include "platform/scene/Scene.h"
#include "run/Movement.h"
#include "state/PrefKeys.h"

namespace orbit {

void StartUI::Start() {
    if (Movement* found = scene().findObjectOfType<Movement>()) {
        movement = found->ref<Movement>();
    }
    prefs().setFloat(keys::kTrans, 0);
}

void StartUI::Update() {
    HSscore = prefs().getFloat(keys::kHighscore);
    if (Text* text = HighScoreText.get()) {
        text->text = NumberText(HSscore);
    }
}

void StartUI::StartButton() {
    if (GameObject* screen = BeginUI.get()) {
        screen->setActive(false);
    }
    if (Movement* rocket = movement.get()) {
        rocket->speed = 17;
    }
    // Set even when no Movement was found; nothing here clears it, so it holds for the life of the
    // component.
    runStarted = true;
}

void StartUI::Describe(TypeBuilder<StartUI>& type) {
    type.field("BeginUI", &StartUI::BeginUI)
        .field("HighScoreText", &StartUI::HighScoreText)
        .field("HSscore", &StartUI::HSscore)
        .field("runStarted", &StartUI::runStarted)
        .method("StartButton", &StartUI::StartButton);
}
ORBIT_REGISTER_COMPONENT(StartUI);

} // namespace orbit
