#pragma once
/// On every crystal: the rocket entering its trigger removes it at the end of the frame.

#include "platform/scene/Reflection.h"

namespace orbit {

class CrystalDelete : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
    static void Describe(TypeBuilder<CrystalDelete>&) {}
};

} // namespace orbit
