#pragma once
/// The death screen: shows the run's score and the highscore every frame; its
/// restart button reloads the scene and counts restarts after a watched advert.

#include "platform/scene/Reflection.h"
#include "platform/ui/Text.h"

namespace orbit {

class PointTrigger;

class DeadUI : public Behaviour {
public:
    Ref<Text> ScoreTXT;      ///< shows the run's score
    Ref<Text> HighScoreText; ///< shows the highscore

    void Start() override;
    void Update() override;
    /// Reloads the scene for a new run.
    void restartButton();

    static void Describe(TypeBuilder<DeadUI>& type);

private:
    Ref<PointTrigger> pointTrigger;
    float HSscore = 0;
    float WaitReward = 0;
    float Watchable = 0;
};

} // namespace orbit
