#pragma once
/// The main menu's play button in "Main". The run's start screen stays hidden while the menu is up, so
/// nothing of it shows through the menu; PLAY leads into it, switching like every menu button one object
/// on and then one off: the start screen on, the menu off. The start screen's own button then sets the
/// rocket going, so a run starts the one way it always does.

#include "platform/scene/Reflection.h"

namespace orbit {

class PlayBtn : public Behaviour {
public:
    Ref<GameObject> StartScreen; ///< the run's start screen (StartUI's BeginUI)
    Ref<GameObject> Menu;        ///< the object holding every panel of the menu

    /// Reports objects the scene left unset.
    void Start() override;
    /// Shows the start screen, then hides the menu.
    void PlayClick();

    static void Describe(TypeBuilder<PlayBtn>& type);
};

} // namespace orbit
