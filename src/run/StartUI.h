#pragma once
/// The start screen: shows the highscore every frame; its button starts the run at speed 17.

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

    static void Describe(TypeBuilder<StartUI>& type);

private:
    Ref<Movement> movement;
    float HSscore = 0;
};

} // namespace orbit
