#pragma once
/// The trailing camera: every frame it covers `smoothSpeed` of the way to the
/// target plus offset (a per-frame fraction) and turns to look at the target.

#include "platform/scene/Reflection.h"

namespace orbit {

class CamFollow : public Behaviour {
public:
    Ref<GameObject> target;     ///< the object followed (the rocket)
    float smoothSpeed = 0.125f; ///< fraction of the remaining way covered per frame
    Vector3 offset;             ///< camera position relative to the target, in world axes

    void Update() override;

    static void Describe(TypeBuilder<CamFollow>& type);
};

} // namespace orbit
