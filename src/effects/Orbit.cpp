/*
 * Keeps an angle that grows with time and places the object on an ellipse in the horizontal plane
 * around the centre's current position.
 */
#include "effects/Orbit.h"

#include "platform/Time.h"
#include "platform/scene/Transform.h"

#include <cmath>

namespace orbit {

void Orbit::Update() {
    // The angle advances even without a centre, so an object given one later joins the path
    // further along.
    timer += time().deltaTime() * rotSpeed;
    Rotate();
}

void Orbit::Rotate() {
    const Transform* centre = centerPoint.get();
    if (centre == nullptr) {
        return;
    }
    const float c = std::cos(timer);
    const float s = std::sin(timer);
    const Vector3 p = centre->position();
    // Only the x term is mirrored: at angle 0 with the centre at x 10 and xSpread 3, the object
    // sits at 13, or at 7 when rotateClockwise is set.
    const float x = rotateClockwise ? p.x - c * xSpread : p.x + c * xSpread;
    transform().setPosition({x, p.y + yOffset, p.z + s * zSpread});
}

void Orbit::Describe(TypeBuilder<Orbit>& type) {
    type.field("xSpread", &Orbit::xSpread)
        .field("zSpread", &Orbit::zSpread)
        .field("yOffset", &Orbit::yOffset)
        .field("centerPoint", &Orbit::centerPoint)
        .field("rotSpeed", &Orbit::rotSpeed)
        .field("rotateClockwise", &Orbit::rotateClockwise)
        .field("timer", &Orbit::timer);
}
ORBIT_REGISTER_COMPONENT(Orbit);

} // namespace orbit
