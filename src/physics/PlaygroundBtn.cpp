#include "physics/PlaygroundBtn.h"

#include "platform/Engine.h"
#include "platform/SceneManager.h"

namespace orbit {

void PlaygroundBtn::PlaygroundClick() {
    engine().scenes().loadScene(kPlaygroundScene);
}

void PlaygroundBtn::Describe(TypeBuilder<PlaygroundBtn>& type) {
    type.method("PlaygroundClick", &PlaygroundBtn::PlaygroundClick);
}
ORBIT_REGISTER_COMPONENT(PlaygroundBtn);

} // namespace orbit
