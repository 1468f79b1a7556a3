#pragma once
/// Debug helper: runs the closest-anchor search from its own object every frame
/// and draws a yellow line to the result on the debug overlay. It changes nothing in play.

#include "platform/scene/Reflection.h"

namespace orbit {

class FindClosest : public Behaviour {
public:
    void Update() override;

    static void Describe(TypeBuilder<FindClosest>&) {}
};

} // namespace orbit
