#include "physics/GravityBody.h"

#include "physics/GravityArea.h"
#include "platform/Time.h"
#include "platform/scene/Transform.h"

#include <algorithm>

namespace orbit {

float GravityBody::GRAVITY_FORCE = 800.0f;

Vector3 GravityBody::GravityDirection() {
    // An area removed while the body was inside it sends no leave to the area's own components; its
    // listing reads empty and is dropped here rather than followed.
    std::erase_if(_gravityAreas, [](const Ref<GravityArea>& area) { return area.get() == nullptr; });
    if (_gravityAreas.empty()) {
        return Vector3::Zero();
    }
    std::stable_sort(
        _gravityAreas.begin(), _gravityAreas.end(),
        [](const Ref<GravityArea>& a, const Ref<GravityArea>& b) { return a->Priority() < b->Priority(); });
    return _gravityAreas.back()->GetGravityDirection(*this).normalized();
}

void GravityBody::AddGravityArea(GravityArea& gravityArea) {
    _gravityAreas.push_back(gravityArea.ref<GravityArea>());
}

void GravityBody::RemoveGravityArea(GravityArea& gravityArea) {
    const auto found = std::find_if(_gravityAreas.begin(), _gravityAreas.end(),
                                    [&](const Ref<GravityArea>& area) { return area.get() == &gravityArea; });
    if (found != _gravityAreas.end()) {
        _gravityAreas.erase(found);
    }
}

void GravityBody::Start() {
    Rigidbody* own = getComponent<Rigidbody>();
    _rigidbody = own != nullptr ? own->ref<Rigidbody>() : Ref<Rigidbody>();
    // The area list is not emptied here: an object created during a frame can meet a trigger in that
    // frame's physics step, before its Start, and that area must not be forgotten.
}

void GravityBody::FixedUpdate() {
    Rigidbody* body = _rigidbody.get();
    if (body == nullptr) {
        return;
    }
    const float step = time().fixedDeltaTime();
    const Vector3 down = GravityDirection();
    body->addForce(down * (GRAVITY_FORCE * step), ForceMode::Acceleration);

    const Vector3 up = transform().up();
    const Vector3 downAgain = GravityDirection();
    const Quaternion current = body->rotation();
    const Quaternion target = Quaternion::FromToRotation(up, -downAgain) * current;
    body->moveRotation(Quaternion::Slerp(current, target, step * 3.0f));
}

void GravityBody::Describe(TypeBuilder<GravityBody>&) {}
ORBIT_REGISTER_COMPONENT(GravityBody);

} // namespace orbit
