#pragma once
/// The planet shop's quick-pick list: the rocket list's twin for the four planets. Picking an entry
/// closes the list and jumps the carousel to that planet; it neither buys nor selects.

#include "platform/scene/Reflection.h"
#include "shop/BiomeList.h"

namespace orbit {

class Bmenu : public Behaviour {
public:
    Ref<GameObject> ScrollMenu;       ///< the list of planets
    Ref<GameObject> ScrollBackGround; ///< shown behind the list
    Ref<GameObject> ScrollBlocker;    ///< shown with the list, so presses do not reach the shop behind it
    Ref<GameObject> GemsIcon;         ///< the shop's crystal icon, hidden while the list is open
    Ref<GameObject> Xbutton;          ///< the shop's X button, hidden while the list is open
    Ref<BiomeList> biomeList;         ///< the scene's planet carousel, found by type at Start

    /// Finds the carousel.
    void Start() override;

    /// Opens the list.
    void MenuActive();
    /// Closes the list.
    void MenuInactive();
    /// Opens the list (for an on-screen button).
    void MenuClick();
    /// Closes the list and shows planet 0, DefaultMars.
    void MarsClick();
    /// Closes the list and shows planet 1, Saturn.
    void SaturnClick();
    /// Closes the list and shows planet 2, Moon.
    void MoonClick();
    /// Closes the list and shows planet 3, Neptune.
    void NeptuneClick();

    static void Describe(TypeBuilder<Bmenu>& type);

private:
    void pick(float index);
};

} // namespace orbit
