/*
 * Carries a restart across a scene load as a named object: LeaveMarker plants it before the load,
 * and Start in the next scene uses it up and presses PLAY in code.
 */
#include "shop/RestartLanding.h"

#include "platform/scene/Scene.h"
#include "shop/PlayBtn.h"

namespace orbit {

void RestartLanding::Start() {
    GameObject* marker = scene().findObject(kMarkerName);
    if (marker == nullptr || !marker->survivesSceneLoad()) {
        return;
    }
    // Removed before the button is looked up, so one marker opens at most one scene.
    scene().destroyNow(*marker);
    if (PlayBtn* play = scene().findObjectOfType<PlayBtn>()) {
        play->PlayClick();
    }
}

void RestartLanding::MarkRestart() {
    LeaveMarker(scene());
}

void RestartLanding::LeaveMarker(Scene& scene) {
    if (GameObject* marker = scene.findObject(kMarkerName);
        marker != nullptr && marker->survivesSceneLoad()) {
        return;
    }
    scene.createObject(kMarkerName).markSurviveSceneLoad();
}

void RestartLanding::Describe(TypeBuilder<RestartLanding>& type) {
    type.method("MarkRestart", &RestartLanding::MarkRestart);
}
ORBIT_REGISTER_COMPONENT(RestartLanding);

} // namespace orbit
