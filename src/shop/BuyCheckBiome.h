#pragma once
/// Keeps the planet shop's buy and select buttons in line with ownership, every frame: a planet that is
/// not owned offers its buy button, an owned one its select button. DefaultMars is always owned and has
/// no buy button, so it is not handled here.

#include "platform/scene/Reflection.h"

namespace orbit {

class BuyCheckBiome : public Behaviour {
public:
    Ref<GameObject> BuyButtonMoon;       ///< buy button of Moon
    Ref<GameObject> SelectButtonMoon;    ///< select button of Moon
    Ref<GameObject> BuyButtonSaturn;     ///< buy button of Saturn
    Ref<GameObject> SelectButtonSaturn;  ///< select button of Saturn
    Ref<GameObject> BuyButtonNeptune;    ///< buy button of Neptune
    Ref<GameObject> SelectButtonNeptune; ///< select button of Neptune
    float MoonBuy = 0;                   ///< "MoonBuy" as read this frame
    float SaturnBuy = 0;                 ///< "SaturnBuy" as read this frame
    float NeptuneBuy = 0;                ///< "NeptuneBuy" as read this frame

    /// Reports buttons the scene left unset.
    void Start() override;
    /// Reads the ownership keys and shows each planet's buy or select button.
    void Update() override;

    static void Describe(TypeBuilder<BuyCheckBiome>& type);
};

} // namespace orbit
