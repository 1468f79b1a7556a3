#include "run/TransScene.h"

#include "platform/Engine.h"
#include "platform/SceneManager.h"

namespace orbit {

void TransScene::Update() {
    engine().scenes().loadScene(SceneName);
}

ORBIT_REGISTER_COMPONENT(TransScene);

} // namespace orbit
