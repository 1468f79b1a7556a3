/*
 * Polls the manager's SavedName and restarts a countdown when it differs from the name last shown;
 * the countdown alone decides whether the note's object is active.
 */
#include "online/NameSavedNote.h"

#include "online/PlayerManager.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"

namespace orbit {

void NameSavedNote::Update() {
    const PlayerManager* manager = Manager.get();
    Text* note = Note.get();
    if (manager == nullptr || note == nullptr) {
        return;
    }
    // Saving the same name again does not restart the note.
    if (!manager->SavedName.empty() && manager->SavedName != shownFor) {
        shownFor = manager->SavedName;
        note->text = "NAME SAVED: " + shownFor;
        left = seconds;
    }
    // Starting from 0, the count goes negative and keeps the note hidden until a name arrives.
    left -= time().deltaTime();
    note->gameObject().setActive(left > 0);
}

void NameSavedNote::Describe(TypeBuilder<NameSavedNote>& type) {
    type.field("Manager", &NameSavedNote::Manager)
        .field("Note", &NameSavedNote::Note)
        .field("seconds", &NameSavedNote::seconds);
}
ORBIT_REGISTER_COMPONENT(NameSavedNote);

} // namespace orbit
