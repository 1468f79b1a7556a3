/*
 * Records an offset once in Start and adds it to the target's position in each LateUpdate. Only
 * the position is followed, so turning the target does not swing the scenery around it.
 */
#include "run/SceneryFollow.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace orbit {

void SceneryFollow::Start() {
    if (const GameObject* followed = target.get()) {
        offset_ = transform().position() - followed->transform().position();
    }
}

void SceneryFollow::LateUpdate() {
    if (const GameObject* followed = target.get()) {
        transform().setPosition(followed->transform().position() + offset_);
    }
}

void SceneryFollow::Describe(TypeBuilder<SceneryFollow>& type) {
    type.field("target", &SceneryFollow::target);
}
ORBIT_REGISTER_COMPONENT(SceneryFollow);

} // namespace orbit
