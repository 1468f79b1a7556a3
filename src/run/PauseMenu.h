#pragma once
/// Pausing the run. While the rocket flies (the start button has set it going and no wall has been hit) the
/// pause button shows; it, Escape or P stops game time and shows the pause panel, whose RESUME (or Escape or
/// P again) lets time run on and whose MENU goes back to the main menu. The panel covers the whole screen, so
/// no press made while paused reaches the grapple.
///
/// Time is stopped through the engine and let go only by the pause that stopped it, also when the scene is
/// left while paused.

#include "platform/scene/Reflection.h"

namespace orbit {

class StartUI;
class WallTouch;

class PauseMenu : public Behaviour {
public:
    Ref<GameObject> PauseButton; ///< the run's pause button, shown while the rocket flies
    Ref<GameObject> PausePanel;  ///< shown while paused, with RESUME and MENU
    bool paused = false;         ///< game time is stopped by this pause

    void Start() override;
    /// Shows the pause button while the rocket flies; Escape or P pauses or resumes.
    void Update() override;
    void OnDisable() override;
    /// Stops game time and shows the pause panel; only while the rocket flies.
    void Pause();
    /// Hides the pause panel and lets game time run on.
    void Resume();
    /// Lets game time run on and goes back to the main menu ("Main").
    void BackToMenu();

    static void Describe(TypeBuilder<PauseMenu>& type);

private:
    /// The start button has set the rocket going and the run has not ended.
    bool runIsOn() const;

    Ref<WallTouch> wallTouch;
    Ref<StartUI> startUi;
};

} // namespace orbit
