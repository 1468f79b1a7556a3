/*
 * Aims at the stored `_center`, which Describe registers as a scene field, so moving the area's
 * object does not change where bodies are pulled.
 */
#include "physics/GravityAreaPoint.h"

#include "physics/GravityBody.h"
#include "platform/scene/Transform.h"

namespace orbit {

Vector3 GravityAreaPoint::GetGravityDirection(GravityBody& _gravityBody) {
    return (_center - _gravityBody.transform().position()).normalized();
}

void GravityAreaPoint::Describe(TypeBuilder<GravityAreaPoint>& type) {
    DescribeArea(type);
    type.field("_center", &GravityAreaPoint::_center);
}
ORBIT_REGISTER_COMPONENT(GravityAreaPoint);

} // namespace orbit
