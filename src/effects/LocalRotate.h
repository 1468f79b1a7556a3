#pragma once
/// Spins its object about its own up axis at 15 degrees a second.

#include "platform/scene/Reflection.h"

namespace orbit {

class LocalRotate : public Behaviour {
public:
    void Update() override;

    static void Describe(TypeBuilder<LocalRotate>& type);
};

} // namespace orbit
