#include "effects/PickupSpin.h"

#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <cmath>

namespace orbit {

void PickupSpin::Update() {
    const float degrees = time().deltaTime() * degreesPerSecond;
    // A zero's sign is compared too: the turn for -0 degrees differs from the one for 0 in its zeros' signs.
    if (degrees != turnDegrees_ || std::signbit(degrees) != std::signbit(turnDegrees_)) {
        turnDegrees_ = degrees;
        turn_ = Quaternion::AngleAxis(degrees, Vector3::Up());
    }
    transform().rotateInPlace(turn_);
}

void PickupSpin::Describe(TypeBuilder<PickupSpin>& type) {
    type.field("degreesPerSecond", &PickupSpin::degreesPerSecond);
}
ORBIT_REGISTER_COMPONENT(PickupSpin);

} // namespace orbit
