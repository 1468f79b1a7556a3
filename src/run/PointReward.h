#pragma once
/// Unlocks the Stinger rocket in every frame in which the score is exactly 25.

#include "platform/scene/Reflection.h"

namespace orbit {

class PointTrigger;

class PointReward : public Behaviour {
public:
    void Start() override;
    void Update() override;
    static void Describe(TypeBuilder<PointReward>&) {}

private:
    Ref<PointTrigger> pointTrigger;
};

} // namespace orbit
