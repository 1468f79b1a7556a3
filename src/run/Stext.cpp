/*
 * Copies the score into the text mesh each frame. The score component is found once in Start, the
 * mesh anew in every Update; if either is missing, the text is left alone.
 */
#include "run/Stext.h"

#include "platform/NumberText.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Scene.h"
#include "run/PointTrigger.h"

namespace orbit {

void Stext::Start() {
    if (PointTrigger* found = scene().findObjectOfType<PointTrigger>()) {
        pointTrigger = found->ref<PointTrigger>();
    }
}

void Stext::Update() {
    TextMesh* mesh = getComponent<TextMesh>();
    if (mesh != nullptr && pointTrigger) {
        mesh->text = NumberText(pointTrigger->PointScore);
    }
}

ORBIT_REGISTER_COMPONENT(Stext);

} // namespace orbit
