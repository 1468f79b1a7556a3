#pragma once
/// Turns a collider's shape description and its object's lossy scale into a Bullet shape, and checks the
/// values on the way: negative sizes count as positive, values that are not finite or an unknown capsule
/// axis are replaced by defaults and reported, and sizes are kept above a tiny minimum so flat colliders
/// (a plane's zero-thickness box) stay valid.

#include "platform/Vector3.h"
#include "platform/physics/ColliderShape.h"

#include <memory>
#include <string>

class btCollisionShape;

namespace orbit::physics_detail {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape; ///< the scaled primitive, centred on its own origin
    Vector3 offset;                          ///< where its origin lies in the object's frame (m, scaled)
    std::string problem;                     ///< what was wrong with the values; empty when nothing
};

/// Builds the primitive for `shape` on an object of world scale `lossyScale`.
BuiltShape buildShape(const ColliderShape& shape, Vector3 lossyScale);

} // namespace orbit::physics_detail
