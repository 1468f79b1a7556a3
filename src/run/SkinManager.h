#pragma once
/// Shows the selected rocket skins and hides the others, every frame, from the selection keys.

#include "platform/scene/Reflection.h"

namespace orbit {

class SkinManager : public Behaviour {
public:
    Ref<GameObject> DefaultSkin, StingerSkin, ShuttleSkin, ShuttleBoosterSkin, SoyuzSkin, ApolloSkin,
        MoonLanderSkin, SpaceStationSkin; ///< each rocket's look

    void Update() override;
    static void Describe(TypeBuilder<SkinManager>& type);

private:
    float DefaultSelect = 0, StingerSelect = 0, ShuttleSelect = 0, ShuttleBoosterSelect = 0, SoyuzSelect = 0,
          ApolloSelect = 0, MoonLanderSelect = 0, SpaceStationSelect = 0;
};

} // namespace orbit
