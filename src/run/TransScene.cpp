/*
 * Requests the load from Update, so activating the object is what triggers the scene change.
 */
#include "run/TransScene.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace orbit {

void TransScene::Update() {
    engine().scenes().loadScene(SceneName);
}

ORBIT_REGISTER_COMPONENT(TransScene);

} // namespace orbit
