#pragma once
/// What the run's screen shows around the run itself. The score above the rocket is the one score on
/// screen, shown from the start button on (it goes by itself at the wall); before that the start screen
/// shows the best score. The death screen's "NEW BEST" badge shows once the run is over when its score
/// beat the highscore the run began with (the highscore itself is already updated by then), and the
/// run's passing notices ("+2", "SPEED UP!") go at the wall, so nothing lies over the death screen's
/// numbers. The run's crystal counter shows whenever the menu does not, as the menu has its own; and the
/// menu never outlives the start of a run, so it can neither cover the run nor catch its presses.

#include "platform/scene/Reflection.h"

#include <vector>

namespace orbit {

class StartUI;
class WallTouch;
class PointTrigger;

class RunScoreHud : public Behaviour {
public:
    Ref<GameObject> Menu;                 ///< the main menu, which has a crystal counter of its own
    Ref<GameObject> CrystalCounter;       ///< the run's crystal counter, shown while the menu is not
    Ref<GameObject> Hud;                  ///< the score above the rocket, shown once the rocket flies
    Ref<GameObject> NewBestBadge;         ///< shown on the death screen after a run that beat the highscore
    std::vector<Ref<GameObject>> Notices; ///< the run's passing notices, taken away at the wall

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<RunScoreHud>& type);

private:
    Ref<PointTrigger> pointTrigger;
    Ref<WallTouch> wallTouch;
    Ref<StartUI> startUi;
    float bestBefore = 0; ///< "Highscore" when the scene started
};

} // namespace orbit
