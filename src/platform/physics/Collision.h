#pragma once
/// What a component learns about a contact between solid colliders (OnCollisionEnter / OnCollisionExit).
/// The fields describe the other side, seen from the object that receives the call. The pointers are valid
/// for the duration of the call only; keep a Ref to hold on to anything.

#include "platform/Vector3.h"

#include <vector>

namespace orbit {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    Collider* collider = nullptr;     ///< the other collider
    GameObject* gameObject = nullptr; ///< the other collider's object
    Rigidbody* rigidbody = nullptr;   ///< the body the other collider belongs to, or nullptr for a static one
    Vector3 relativeVelocity; ///< the other side's velocity minus this side's, m/s, at the step of the event
    std::vector<Vector3> contacts; ///< world points where the two touch (m); empty for OnCollisionExit
};

} // namespace orbit
