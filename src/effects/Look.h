#pragma once
/// Keeps its object's forward axis pointed at a target every frame, world up as the up hint.

#include "platform/scene/Reflection.h"

namespace orbit {

class Look : public Behaviour {
public:
    Ref<Transform> target; ///< the object to face

    void Update() override;

    static void Describe(TypeBuilder<Look>& type);
};

} // namespace orbit
