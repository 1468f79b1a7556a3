#pragma once
/// On every point coin: the rocket entering the coin's trigger removes the coin at the end of the frame.

#include "platform/scene/Reflection.h"

namespace orbit {

class PtriggerRemove : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
    static void Describe(TypeBuilder<PtriggerRemove>&) {}
};

} // namespace orbit
