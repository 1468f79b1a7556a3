#pragma once
/// A gravity area that pulls towards its own object's position: a planet's sphere of influence.

#include "physics/GravityArea.h"

namespace orbit {

class GravityAreaCenter : public GravityArea {
public:
    /// From the body towards this area's object, unit length; zero for a body on the centre.
    Vector3 GetGravityDirection(GravityBody& _gravityBody) override;

    static void Describe(TypeBuilder<GravityAreaCenter>& type);
};

} // namespace orbit
