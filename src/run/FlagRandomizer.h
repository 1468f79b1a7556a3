#pragma once
/// A flag that shows one time in three: a draw at start decides, and a flag
/// that hides itself stays hidden (a hidden object gets no more frames).

#include "platform/scene/Reflection.h"

namespace orbit {

class FlagRandomizer : public Behaviour {
public:
    void Start() override;
    void Update() override;
    static void Describe(TypeBuilder<FlagRandomizer>& type);

private:
    float Randomizer = 0;
};

} // namespace orbit
