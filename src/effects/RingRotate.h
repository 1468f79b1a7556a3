#pragma once
/// Spins its object about its own forward axis at 50 degrees a second (a planet's rings).

#include "platform/scene/Reflection.h"

namespace orbit {

class RingRotate : public Behaviour {
public:
    void Update() override;

    static void Describe(TypeBuilder<RingRotate>& type);
};

} // namespace orbit
