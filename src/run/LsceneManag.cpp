/*
 * Carries one flag across a scene reload in the preferences: restartScene writes 1, and Update
 * reads it each frame and hides TransitionObj while it is 1.
 */
#include "run/LsceneManag.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "state/PrefKeys.h"

namespace orbit {

void LsceneManag::Update() {
    Transition = prefs().getFloat(keys::kTrans);
    if (GameObject* transition = TransitionObj.get()) {
        transition->setActive(Transition != 1);
    }
}

void LsceneManag::OnApplicationQuit() {
    // The preference outlives the scene, so without this reset a 1 from a restart could still hide
    // the object later.
    prefs().setFloat(keys::kTrans, 0);
}

void LsceneManag::restartScene() {
    engine().scenes().reloadActiveScene();
    prefs().setFloat(keys::kTrans, 1);
}

void LsceneManag::CloseBtn() {
    engine().scenes().loadScene("Main");
}

void LsceneManag::Describe(TypeBuilder<LsceneManag>& type) {
    type.field("TransitionObj", &LsceneManag::TransitionObj)
        .field("Transition", &LsceneManag::Transition)
        .method("restartScene", &LsceneManag::restartScene)
        .method("CloseBtn", &LsceneManag::CloseBtn);
}
ORBIT_REGISTER_COMPONENT(LsceneManag);

} // namespace orbit
