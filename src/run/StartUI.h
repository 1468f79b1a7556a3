#pragma once
/// The start screen: shows the highscore every frame; its button starts the run at speed 17. The screen is
/// shown only once the player has chosen to play (the main menu's PLAY, or straight after RESTART or a
/// shop's LAUNCH), and the whole screen is its button then, so the next touch anywhere starts the run.

#include "platform/scene/Reflection.h"
#include "platform/ui/Text.h"

namespace orbit {

class Movement;

class StartUI : public Behaviour {
public:
    Ref<GameObject> BeginUI; ///< the start screen
    Ref<Text> HighScoreText; ///< shows the highscore

    void Start() override;
    void Update() override;
    /// Hides the start screen and sets the rocket going.
    void StartButton();
    /// The start button has set the rocket going in this scene.
    bool RunStarted() const { return runStarted; }

    static void Describe(TypeBuilder<StartUI>& type);

private:
    Ref<Movement> movement;
    float HSscore = 0;
    bool runStarted = false;
};

} // namespace orbit
