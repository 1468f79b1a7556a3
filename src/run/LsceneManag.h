#pragma once
/// Scene flow helper: reloads the scene keeping `TransitionObj` hidden through
/// the "Trans" key, or goes back to "Main".

#include "platform/scene/Reflection.h"

namespace orbit {

class LsceneManag : public Behaviour {
public:
    Ref<GameObject> TransitionObj; ///< shown unless the scene was just reloaded by restartScene

    void Update() override;
    void OnApplicationQuit() override;
    /// Reloads the current scene so that the reloaded scene keeps `TransitionObj` hidden.
    void restartScene();
    /// Goes to the scene "Main".
    void CloseBtn();

    static void Describe(TypeBuilder<LsceneManag>& type);

private:
    float Transition = 0;
};

} // namespace orbit
