#pragma once
/// The result of a ray cast: the closest collider the ray met.

#include "platform/Vector3.h"

namespace orbit {

class Collider;
class Rigidbody;

struct RaycastHit {
    Vector3 point;      ///< where the ray met the collider's surface, world space (m)
    Vector3 normal;     ///< the surface normal there, unit length, pointing back along the ray's side
    float distance = 0; ///< from the ray's origin to `point` (m)
    Collider* collider = nullptr;   ///< the collider hit; valid until that collider is removed
    Rigidbody* rigidbody = nullptr; ///< the body the collider belongs to, or nullptr for a static collider
};

} // namespace orbit
