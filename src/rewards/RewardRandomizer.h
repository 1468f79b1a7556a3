#pragma once
/// Decides whether the 25-crystal advert offer is on screen. When it starts it draws 1, 2 or 3 for the
/// scene: the offer shows on a 3 and hides otherwise, every frame. While the offer cool-down runs
/// ("WaitReward25" at exactly 4) it removes the offer for good; once four death-screen restarts have been
/// counted ("WatchableFloat" at exactly 4) it ends the cool-down. Quitting the game ends it too. It logs
/// its view every frame: "YOU CAN NOT WATCH A AD" during a cool-down, "YOU CAN WATCH A REWARDED AD!"
/// without one, and always "WATCH ID = " with the restart count.

#include "platform/scene/Reflection.h"

namespace orbit {

class RewardRandomizer : public Behaviour {
public:
    Ref<GameObject> RewardButton; ///< the offer: the 25-crystal advert's button object
    float Watchable = 0;          ///< "WatchableFloat" as read this frame

    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

    static void Describe(TypeBuilder<RewardRandomizer>& type);

private:
    float Randomizer = 0; ///< the scene's draw: 1, 2 or 3
    float WaitReward = 0; ///< "WaitReward25" as read this frame
};

} // namespace orbit
