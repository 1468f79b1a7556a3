#pragma once
/// The score at the top of the screen while the rocket flies, and the death screen's "NEW BEST" badge.
/// The HUD text shows the run's score from the start button until the wall; the badge shows once the run
/// is over when its score beat the highscore the run began with (the highscore itself is already updated
/// by then). The run's crystal counter shows whenever the menu does not, as the menu has its own.

#include "platform/scene/Reflection.h"
#include "platform/ui/Text.h"

namespace orbit {

class PointTrigger;
class WallTouch;

class RunScoreHud : public Behaviour {
public:
    Ref<GameObject> Menu;           ///< the main menu, which has a crystal counter of its own
    Ref<GameObject> CrystalCounter; ///< the run's crystal counter, shown while the menu is not
    Ref<GameObject> Hud;            ///< the HUD score's object, shown only while the rocket flies
    Ref<Text> ScoreText;            ///< shows the run's score
    Ref<GameObject> StartScreen;    ///< the run's start screen; the rocket flies once it is hidden
    Ref<GameObject> NewBestBadge;   ///< shown on the death screen after a run that beat the highscore

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<RunScoreHud>& type);

private:
    Ref<PointTrigger> pointTrigger;
    Ref<WallTouch> wallTouch;
    float bestBefore = 0; ///< "Highscore" when the scene started
};

} // namespace orbit
