#pragma once
/// Shows the run's score in the 3D text mesh on its own object, every frame.

#include "platform/scene/Reflection.h"

namespace orbit {

class PointTrigger;

class Stext : public Behaviour {
public:
    void Start() override;
    void Update() override;
    static void Describe(TypeBuilder<Stext>&) {}

private:
    Ref<PointTrigger> pointTrigger;
};

} // namespace orbit
