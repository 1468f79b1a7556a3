#pragma once
/// The rocket shop's quick-pick list: opening it shows the list of all rockets over the shop, and picking
/// an entry closes it and jumps the carousel straight to that rocket, which then glides in with no arrow
/// animation or sound. A pick neither buys nor selects.

#include "platform/scene/Reflection.h"
#include "shop/RocketList.h"

namespace orbit {

class sMenu : public Behaviour {
public:
    Ref<GameObject> ScrollMenu;       ///< the list of rockets
    Ref<GameObject> ScrollBackGround; ///< shown behind the list
    Ref<GameObject> ScrollBlocker;    ///< shown with the list, so presses do not reach the shop behind it
    Ref<GameObject> GemsIcon;         ///< the shop's crystal icon, hidden while the list is open
    Ref<GameObject> Xbutton;          ///< the shop's X button, hidden while the list is open
    Ref<RocketList> rocketList;       ///< the scene's carousel, found by type at Start

    /// Finds the carousel.
    void Start() override;

    /// Opens the list.
    void MenuActive();
    /// Closes the list.
    void MenuInactive();
    /// Opens the list (for an on-screen button).
    void MenuClick();
    /// Closes the list and shows rocket 0, Default.
    void DefaultClick();
    /// Closes the list and shows rocket 1, Stinger.
    void StingerClick();
    /// Closes the list and shows rocket 2, Soyuz.
    void SoyuzrClick();
    /// Closes the list and shows rocket 3, Shuttle.
    void ShuttleClick();
    /// Closes the list and shows rocket 4, SpaceStation.
    void SpaceStationClick();
    /// Closes the list and shows rocket 5, Apollo.
    void ApolloClick();
    /// Closes the list and shows rocket 6, ShuttleBooster.
    void ShuttleBoosterClick();
    /// Closes the list and shows rocket 7, MoonLander.
    void MoonLanderClick();

    static void Describe(TypeBuilder<sMenu>& type);

private:
    void pick(float index);
};

} // namespace orbit
