/*
 * Holds a single click handler, registered by name, that loads a scene through the name constant
 * shared in SceneNames.h.
 */
#include "shop/ShopBtn.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "shop/SceneNames.h"

namespace orbit {

void ShopBtn::MainSceneClick() {
    engine().scenes().loadScene(scenes::kMain);
}

void ShopBtn::Describe(TypeBuilder<ShopBtn>& type) {
    type.method("MainSceneClick", &ShopBtn::MainSceneClick);
}
ORBIT_REGISTER_COMPONENT(ShopBtn);

} // namespace orbit
