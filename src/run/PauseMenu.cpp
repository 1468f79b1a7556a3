/*
 * Turns key presses and panel calls into a stopped or running engine clock, gated on the run's
 * state as read from StartUI and WallTouch. The `paused` flag records that this component holds
 * the clock, so Pause, Resume and OnDisable change both together. Update handles the keys first
 * and then sets the pause button from the result.
 */
#include "run/PauseMenu.h"

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "run/StartUI.h"
#include "run/WallTouch.h"

namespace orbit {

void PauseMenu::Start() {
    if (WallTouch* touch = scene().findObjectOfType<WallTouch>()) {
        wallTouch = touch->ref<WallTouch>();
    }
    if (StartUI* start = scene().findObjectOfType<StartUI>()) {
        startUi = start->ref<StartUI>();
    }
    if (GameObject* panel = PausePanel.get()) {
        panel->setActive(false);
    }
}

bool PauseMenu::runIsOn() const {
    const WallTouch* touch = wallTouch.get();
    // Without a StartUI the run never counts as on; without a WallTouch it counts as not yet
    // ended.
    return startUi && startUi->RunStarted() && (touch == nullptr || !touch->shake);
}

void PauseMenu::Update() {
    if (const Input* input = Input::of(engine());
        input != nullptr && (input->getKeyDown("escape") || input->getKeyDown("p"))) {
        if (paused) {
            Resume();
        } else {
            Pause();
        }
    }
    if (GameObject* button = PauseButton.get()) {
        button->setActive(runIsOn() && !paused);
    }
}

// The panel is left as it is; clearing `paused` makes a later Resume return early instead of
// touching the clock again.
void PauseMenu::OnDisable() {
    if (paused) {
        engine().setTimePaused(false);
        paused = false;
    }
}

void PauseMenu::Pause() {
    if (paused || !runIsOn()) {
        return;
    }
    paused = true;
    engine().setTimePaused(true);
    if (GameObject* panel = PausePanel.get()) {
        panel->setActive(true);
    }
    if (GameObject* button = PauseButton.get()) {
        button->setActive(false);
    }
}

void PauseMenu::Resume() {
    if (!paused) {
        return;
    }
    paused = false;
    engine().setTimePaused(false);
    if (GameObject* panel = PausePanel.get()) {
        panel->setActive(false);
    }
}

void PauseMenu::BackToMenu() {
    // Resume comes first so that the clock runs again before the load; it returns at once when
    // nothing is paused.
    Resume();
    engine().scenes().loadScene("Main");
}

void PauseMenu::Describe(TypeBuilder<PauseMenu>& type) {
    type.field("PauseButton", &PauseMenu::PauseButton)
        .field("PausePanel", &PauseMenu::PausePanel)
        .field("paused", &PauseMenu::paused)
        .method("Pause", &PauseMenu::Pause)
        .method("Resume", &PauseMenu::Resume)
        .method("BackToMenu", &PauseMenu::BackToMenu);
}
ORBIT_REGISTER_COMPONENT(PauseMenu);

} // namespace orbit
