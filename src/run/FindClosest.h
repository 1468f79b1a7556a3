#pragma once
/// Debug helper: runs the closest-anchor search from its own object every frame
/// and draws a debug line to the result. It changes nothing in play.

#include "platform/scene/Reflection.h"

namespace orbit {

class FindClosest : public Behaviour {
public:
    void Update() override;

    static void Describe(TypeBuilder<FindClosest>&) {}

private:
    Vector3 lastFound; ///< end of the debug line (the closest anchor's position)
};

} // namespace orbit
