#pragma once
/// The planet shop's carousel, the rocket carousel's twin for the four planets (0..3, in the order of
/// keys::kPlanetNames; the planet chosen sets the run's scenery). It shows the planet whose index equals
/// `PlusNummerB`, glides every planet's name text, model and buttons toward their spots each frame, offers
/// the launch button only while the selected planet is on show and then writes 1 to the other planets'
/// selection keys. 0.1 s after the scene starts it turns to the selected planet.

#include "platform/scene/Reflection.h"
#include "platform/scene/Transform.h"

namespace orbit {

class BiomeList : public Behaviour {
public:
    float PlusNummerB = 0;       ///< index of the planet on show; only a whole number 0..3 shows one
    Ref<Transform> underwater;   ///< hidden spot of the name texts
    Ref<Transform> Abovewater;   ///< shown spot of the name texts
    Ref<Transform> Air;          ///< hidden spot of the models
    Ref<Transform> Ground;       ///< shown spot of the models
    Ref<Transform> ButtonAir;    ///< shown spot of the buttons
    Ref<Transform> ButtonGround; ///< hidden spot of the buttons
    float Textspeed = 0;         ///< glide speed of the texts, per second
    float PlanetSpeed = 0;       ///< glide speed of the models, per second
    float ButtonSpeed = 0;       ///< glide speed of the buttons, per second

    Ref<GameObject> PlanetTextDefault; ///< name text of planet 0
    Ref<GameObject> PlanetTextMoon;    ///< name text of planet 2
    Ref<GameObject> PlanetTextSaturn;  ///< name text of planet 1
    Ref<GameObject> PlanetTextNeptune; ///< name text of planet 3

    Ref<GameObject> PlanetDefault; ///< model of planet 0
    Ref<GameObject> PlanetMoon;    ///< model of planet 2
    Ref<GameObject> PlanetSaturn;  ///< model of planet 1
    Ref<GameObject> PlanetNeptune; ///< model of planet 3

    Ref<GameObject> LaunchButton; ///< the shared launch button (it bears LaunchBtn)

    Ref<GameObject> SelectButtonDefault; ///< select button of planet 0
    Ref<GameObject> SelectButtonMoon;    ///< select button of planet 2
    Ref<GameObject> SelectButtonSaturn;  ///< select button of planet 1
    Ref<GameObject> SelectButtonNeptune; ///< select button of planet 3

    Ref<GameObject> BuyButtonMoon;    ///< buy button of planet 2
    Ref<GameObject> BuyButtonSaturn;  ///< buy button of planet 1
    Ref<GameObject> BuyButtonNeptune; ///< buy button of planet 3

    float DefaultMarsSelect = 0; ///< "DefaultMarsSelect" as read this frame
    float MoonSelect = 0;        ///< "MoonSelect" as read this frame
    float SaturnSelect = 0;      ///< "SaturnSelect" as read this frame
    float NeptuneSelect = 0;     ///< "NeptuneSelect" as read this frame

    /// Begins the opening check and reports references the scene left unset.
    void Start() override;
    /// Refreshes the selection copies, glides every planet's objects and keeps the selection exclusive.
    void Update() override;

    static void Describe(TypeBuilder<BiomeList>& type);

private:
    /// After 0.1 s, turns to the planet whose selection key holds 2 (the last such in index order).
    Routine SelectedCheck();
    /// Shows the planet whose selection copy holds 2, the last such in index order.
    void turnToSelected();
};

} // namespace orbit
