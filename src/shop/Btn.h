#pragma once
/// The main menu's buttons in "Main": open and close the settings and social panels, leave for the shops
/// and the leaderboard through their transition objects, and load the two haptics test scenes. Each
/// method switches one object on and then one off; the menu does nothing on its own.

#include "platform/scene/Reflection.h"

namespace orbit {

class Btn : public Behaviour {
public:
    Ref<GameObject> SettingMenu;      ///< the settings panel
    Ref<GameObject> SocialssMenu;     ///< the social panel
    Ref<GameObject> StartMenu;        ///< the main menu panel
    Ref<GameObject> ShopTransition;   ///< transition object that leads to the rocket shop
    Ref<GameObject> LboardTransition; ///< transition object that leads to the leaderboard
    Ref<GameObject> BiomeTransition;  ///< transition object that leads to the planet shop

    /// Reports objects the scene left unset.
    void Start() override;

    /// Leaves for the rocket shop.
    void ShopSceneClick();
    /// Leaves for the leaderboard.
    void LeaderBoardSceneClick();
    /// Leaves for the planet shop.
    void BiomeShopSceneClick();
    /// Opens the settings panel.
    void SettingMenuClick();
    /// Closes the settings panel.
    void SettingMenuCloseClick();
    /// Opens the social panel.
    void SocialMenuClick();
    /// Closes the social panel.
    void SocialMenuCloseClick();
    /// Loads the haptics test scene.
    void hapticscene();
    /// Loads the scene "HapticFB".
    void HapticTest();

    static void Describe(TypeBuilder<Btn>& type);
};

} // namespace orbit
