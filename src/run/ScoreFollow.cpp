/*
 * Places the score text once the frame's movement is done, then shows or hides its children and
 * copies the first child's text to the rest. An unset rocket or camera skips only its own step,
 * leaving the position or rotation as it was.
 */
#include "run/ScoreFollow.h"

#include "platform/render/TextMesh.h"
#include "platform/scene/Scene.h"
#include "run/WallTouch.h"

namespace orbit {

void ScoreFollow::Start() {
    if (WallTouch* touch = scene().findObjectOfType<WallTouch>()) {
        wallTouch = touch->ref<WallTouch>();
    }
}

void ScoreFollow::LateUpdate() {
    if (const GameObject* rocket = target.get()) {
        transform().setPosition(rocket->transform().position() + offset);
    }
    if (const GameObject* view = camera.get()) {
        transform().setRotation(view->transform().rotation());
    }
    const bool over = wallTouch && wallTouch->shake;
    // Null when there are no children or the first has no text mesh; the shadows then keep the
    // text they have.
    const TextMesh* score =
        transform().childCount() > 0 ? transform().child(0).gameObject().getComponent<TextMesh>() : nullptr;
    for (int i = 0; i < transform().childCount(); ++i) {
        GameObject& child = transform().child(i).gameObject();
        child.setActive(!over);
        // Child 0 is the source, so copying starts at index 1.
        if (TextMesh* shadow = child.getComponent<TextMesh>();
            i > 0 && shadow != nullptr && score != nullptr) {
            shadow->text = score->text;
        }
    }
}

void ScoreFollow::Describe(TypeBuilder<ScoreFollow>& type) {
    type.field("target", &ScoreFollow::target)
        .field("camera", &ScoreFollow::camera)
        .field("offset", &ScoreFollow::offset);
}
ORBIT_REGISTER_COMPONENT(ScoreFollow);

} // namespace orbit
