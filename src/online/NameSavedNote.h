#pragma once
/// Confirms a saved name on screen: when the backend has taken a new name from the player manager, `Note`
/// shows "NAME SAVED: " and the name for `seconds` of game time.

#include "platform/scene/Reflection.h"
#include "platform/ui/Text.h"

#include <string>

namespace orbit {

class PlayerManager;

class NameSavedNote : public Behaviour {
public:
    Ref<PlayerManager> Manager; ///< whose confirmed name is shown
    Ref<Text> Note;             ///< the line that says so
    float seconds = 3;          ///< how long the note stays up

    void Update() override;

    static void Describe(TypeBuilder<NameSavedNote>& type);

private:
    std::string shownFor; ///< the confirmed name the note was last shown for
    float left = 0;       ///< seconds the note stays up
};

} // namespace orbit
