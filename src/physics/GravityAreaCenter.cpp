/*
 * Works out the direction from both objects' current positions on each call, so an area that moves
 * keeps pulling towards where it is now.
 */
#include "physics/GravityAreaCenter.h"

#include "physics/GravityBody.h"
#include "platform/scene/Transform.h"

namespace orbit {

Vector3 GravityAreaCenter::GetGravityDirection(GravityBody& _gravityBody) {
    return (transform().position() - _gravityBody.transform().position()).normalized();
}

void GravityAreaCenter::Describe(TypeBuilder<GravityAreaCenter>& type) {
    DescribeArea(type);
}
ORBIT_REGISTER_COMPONENT(GravityAreaCenter);

} // namespace orbit
