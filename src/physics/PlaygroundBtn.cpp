/*
 * Asks the engine's scene manager for the playground scene on a click; Describe registers the
 * click method by name.
 */
#include "physics/PlaygroundBtn.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace orbit {

void PlaygroundBtn::PlaygroundClick() {
    engine().scenes().loadScene(kPlaygroundScene);
}

void PlaygroundBtn::Describe(TypeBuilder<PlaygroundBtn>& type) {
    type.method("PlaygroundClick", &PlaygroundBtn::PlaygroundClick);
}
ORBIT_REGISTER_COMPONENT(PlaygroundBtn);

} // namespace orbit
