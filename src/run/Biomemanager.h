#pragma once
/// Shows the selected planet sceneries and hides the others, every frame, from the selection keys.

#include "platform/scene/Reflection.h"

namespace orbit {

class Biomemanager : public Behaviour {
public:
    Ref<GameObject> DefaultMarsBiome, MoonBiome, SaturnBiome, NeptuneBiome; ///< each planet's scenery

    void Update() override;
    static void Describe(TypeBuilder<Biomemanager>& type);

private:
    float DefaultMarsSelect = 0, MoonSelect = 0, SaturnSelect = 0, NeptuneSelect = 0;
};

} // namespace orbit
