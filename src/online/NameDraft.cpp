/*
 * Parks typed text in a second NameDraft on an object that outlives the scene, where Keep writes
 * it and a later Start reads it back.
 */
#include "online/NameDraft.h"

#include "platform/scene/Scene.h"

namespace orbit {

void NameDraft::Start() {
    InputField* field = Field.get();
    GameObject* marker = scene().findObject(kMarkerName);
    // The marker's own NameDraft gets no Field from Keep, so its Start ends here instead of
    // destroying the object it sits on.
    if (field == nullptr || marker == nullptr || !marker->survivesSceneLoad()) {
        return;
    }
    if (const NameDraft* carried = marker->getComponent<NameDraft>()) {
        field->text = carried->kept;
    }
    scene().destroyNow(*marker);
}

void NameDraft::Keep() {
    const InputField* field = Field.get();
    if (field == nullptr) {
        return;
    }
    GameObject* marker = scene().findObject(kMarkerName);
    if (marker == nullptr || !marker->survivesSceneLoad()) {
        marker = &scene().createObject(kMarkerName);
        marker->markSurviveSceneLoad();
    }
    // A repeated Keep reuses the marker's component, so the newest text replaces the earlier one.
    NameDraft* carried = marker->getComponent<NameDraft>();
    if (carried == nullptr) {
        carried = &marker->addComponent<NameDraft>();
    }
    carried->kept = field->text;
}

void NameDraft::Describe(TypeBuilder<NameDraft>& type) {
    type.field("Field", &NameDraft::Field).field("kept", &NameDraft::kept).method("Keep", &NameDraft::Keep);
}
ORBIT_REGISTER_COMPONENT(NameDraft);

} // namespace orbit
