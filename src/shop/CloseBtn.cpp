/*
 * Registers CloseButton under its name for a screen's button to call, and the call loads the scene
 * scenes::kMain.
 */
#include "shop/CloseBtn.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "shop/SceneNames.h"

namespace orbit {

void CloseBtn::CloseButton() {
    engine().scenes().loadScene(scenes::kMain);
}

void CloseBtn::Describe(TypeBuilder<CloseBtn>& type) {
    type.method("CloseButton", &CloseBtn::CloseButton);
}
ORBIT_REGISTER_COMPONENT(CloseBtn);

} // namespace orbit
