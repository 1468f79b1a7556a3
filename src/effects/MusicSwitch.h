#pragma once
/// Plays the menu music while any of the menu screens is shown and the run's music otherwise, by showing
/// one of two looping sources and hiding the other (a shown source starts its loop from the top, a hidden
/// one falls silent). Both follow the sound switch through the master volume like every other sound.

#include "platform/scene/Reflection.h"

#include <vector>

namespace orbit {

class MusicSwitch : public Behaviour {
public:
    Ref<GameObject> MenuMusic;                ///< holds the menu's looping source
    Ref<GameObject> RunMusic;                 ///< holds the run's looping source
    std::vector<Ref<GameObject>> MenuScreens; ///< while any of these is shown, the menu music plays

    /// Shows the source that fits what is on screen.
    void Update() override;

    static void Describe(TypeBuilder<MusicSwitch>& type);
};

} // namespace orbit
