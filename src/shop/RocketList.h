#pragma once
/// The rocket shop's carousel. It shows the rocket whose index equals `PlusNummer` (0..7, in the order of
/// keys::kRocketNames) and, every frame, glides each rocket's name text, model and buttons toward their
/// shown or hidden spots. The shared launch button comes up only while the rocket on show is the selected
/// one, and then every other rocket's selection key is written 1, which is what keeps a selection
/// exclusive. 0.1 s after the scene starts the carousel turns to the selected rocket.
///
/// Other components move the carousel by writing `PlusNummer` (the arrows, the quick-pick list). It reads
/// the eight selection keys every frame and never writes 2 or touches an ownership key.

#include "platform/scene/Reflection.h"
#include "platform/scene/Transform.h"

namespace orbit {

class RocketList : public Behaviour {
public:
    float PlusNummer = 0;        ///< index of the rocket on show; only a whole number 0..7 shows one
    Ref<Transform> underwater;   ///< hidden spot of the name texts
    Ref<Transform> Abovewater;   ///< shown spot of the name texts
    Ref<Transform> Air;          ///< hidden spot of the models
    Ref<Transform> Ground;       ///< shown spot of the models
    Ref<Transform> ButtonAir;    ///< shown spot of the buttons
    Ref<Transform> ButtonGround; ///< hidden spot of the buttons
    float Textspeed = 0;         ///< glide speed of the texts, per second
    float RocketSpeed = 0;       ///< glide speed of the models, per second
    float ButtonSpeed = 0;       ///< glide speed of the buttons, per second

    Ref<GameObject> RocketTextDefault;        ///< name text of rocket 0
    Ref<GameObject> RocketTextApollo;         ///< name text of rocket 5
    Ref<GameObject> RocketTextStinger;        ///< name text of rocket 1
    Ref<GameObject> RocketTextShuttle;        ///< name text of rocket 3
    Ref<GameObject> RocketTextShuttleBooster; ///< name text of rocket 6
    Ref<GameObject> RocketTextSoyuz;          ///< name text of rocket 2
    Ref<GameObject> RocketTextMoonLander;     ///< name text of rocket 7
    Ref<GameObject> RocketTextSpaceStation;   ///< name text of rocket 4

    Ref<GameObject> RocketDefault;        ///< model of rocket 0
    Ref<GameObject> RocketApollo;         ///< model of rocket 5
    Ref<GameObject> RocketStinger;        ///< model of rocket 1
    Ref<GameObject> RocketShuttle;        ///< model of rocket 3
    Ref<GameObject> RocketShuttleBooster; ///< model of rocket 6
    Ref<GameObject> RocketSoyuz;          ///< model of rocket 2
    Ref<GameObject> RocketMoonLander;     ///< model of rocket 7
    Ref<GameObject> RocketSpaceStation;   ///< model of rocket 4

    Ref<GameObject> LaunchButton; ///< the shared launch button (it bears LaunchBtn)

    Ref<GameObject> SelectButtonDefault;        ///< select button of rocket 0
    Ref<GameObject> SelectButtonApollo;         ///< select button of rocket 5
    Ref<GameObject> SelectButtonStinger;        ///< select button of rocket 1
    Ref<GameObject> SelectButtonShuttle;        ///< select button of rocket 3
    Ref<GameObject> SelectButtonShuttleBooster; ///< select button of rocket 6
    Ref<GameObject> SelectButtonSoyuz;          ///< select button of rocket 2
    Ref<GameObject> SelectButtonMoonLander;     ///< select button of rocket 7
    Ref<GameObject> SelectButtonSpaceStation;   ///< select button of rocket 4

    Ref<GameObject> BuyButtonApollo;         ///< buy button of rocket 5
    Ref<GameObject> BuyButtonStinger;        ///< buy button of rocket 1
    Ref<GameObject> BuyButtonShuttle;        ///< buy button of rocket 3
    Ref<GameObject> BuyButtonShuttleBooster; ///< buy button of rocket 6
    Ref<GameObject> BuyButtonSoyuz;          ///< buy button of rocket 2
    Ref<GameObject> BuyButtonMoonLander;     ///< buy button of rocket 7
    Ref<GameObject> BuyButtonSpaceStation;   ///< buy button of rocket 4

    float DefaultSelect = 0;        ///< "DefaultSelect" as read this frame
    float ApolloSelect = 0;         ///< "ApolloSelect" as read this frame
    float StingerSelect = 0;        ///< "StingerSelect" as read this frame
    float ShuttleSelect = 0;        ///< "ShuttleSelect" as read this frame
    float ShuttleBoosterSelect = 0; ///< "ShuttleBoosterSelect" as read this frame
    float SoyuzSelect = 0;          ///< "SoyuzSelect" as read this frame
    float MoonLanderSelect = 0;     ///< "MoonLanderSelect" as read this frame
    float SpaceStationSelect = 0;   ///< "SpaceStationSelect" as read this frame

    /// Begins the opening check and reports references the scene left unset.
    void Start() override;
    /// Refreshes the selection copies, glides every rocket's objects and keeps the selection exclusive.
    void Update() override;

    static void Describe(TypeBuilder<RocketList>& type);

private:
    /// After 0.1 s, turns to the rocket whose selection key holds 2 (the last such in the check's order).
    Routine SelectedCheck();
    /// Shows the rocket whose selection copy holds 2, the last such in the check's order.
    void turnToSelected();
};

} // namespace orbit
