#pragma once
/// Keeps the rocket shop's buy and select buttons in line with ownership, every frame: a rocket that is
/// not owned offers its buy button, an owned one its select button. The default rocket is always owned
/// and has no buy button, so it is not handled here.

#include "platform/scene/Reflection.h"

namespace orbit {

class BuyCheck : public Behaviour {
public:
    Ref<GameObject> BuyButtonStinger;           ///< buy button of Stinger
    Ref<GameObject> SelectButtonStinger;        ///< select button of Stinger
    Ref<GameObject> BuyButtonShuttle;           ///< buy button of Shuttle
    Ref<GameObject> SelectButtonShuttle;        ///< select button of Shuttle
    Ref<GameObject> BuyButtonShuttleBooster;    ///< buy button of ShuttleBooster
    Ref<GameObject> SelectButtonShuttleBooster; ///< select button of ShuttleBooster
    Ref<GameObject> BuyButtonSoyuz;             ///< buy button of Soyuz
    Ref<GameObject> SelectButtonSoyuz;          ///< select button of Soyuz
    Ref<GameObject> BuyButtonApollo;            ///< buy button of Apollo
    Ref<GameObject> SelectButtonApollo;         ///< select button of Apollo
    Ref<GameObject> BuyButtonMoonLander;        ///< buy button of MoonLander
    Ref<GameObject> SelectButtonMoonLander;     ///< select button of MoonLander
    Ref<GameObject> BuyButtonSpaceStation;      ///< buy button of SpaceStation
    Ref<GameObject> SelectButtonSpaceStation;   ///< select button of SpaceStation
    float StingerBuy = 0;                       ///< "StingerBuy" as read this frame
    float ShuttleBuy = 0;                       ///< "ShuttleBuy" as read this frame
    float ShuttleBoosterBuy = 0;                ///< "ShuttleBoosterBuy" as read this frame
    float SoyuzBuy = 0;                         ///< "SoyuzBuy" as read this frame
    float ApolloBuy = 0;                        ///< "ApolloBuy" as read this frame
    float MoonLanderBuy = 0;                    ///< "MoonLanderBuy" as read this frame
    float SpaceStationBuy = 0;                  ///< "SpaceStationBuy" as read this frame

    /// Reports buttons the scene left unset.
    void Start() override;
    /// Reads the ownership keys and shows each rocket's buy or select button.
    void Update() override;

    static void Describe(TypeBuilder<BuyCheck>& type);
};

} // namespace orbit
