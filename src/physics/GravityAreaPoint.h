#pragma once
/// A gravity area that pulls towards a fixed world point, wherever the area's own object is.

#include "physics/GravityArea.h"

namespace orbit {

class GravityAreaPoint : public GravityArea {
public:
    /// From the body towards `_center`, unit length; zero for a body on that point.
    Vector3 GetGravityDirection(GravityBody& _gravityBody) override;

    static void Describe(TypeBuilder<GravityAreaPoint>& type);

private:
    Vector3 _center; ///< world space (m), set in the scene
};

} // namespace orbit
