#pragma once
/// Conversions between the engine's vectors and rotations and Bullet's. Bullet's algebra (cross product,
/// quaternion product and rotation) is the same component formula as the engine's, so coordinates map
/// one to one and the engine's left-handed reading carries over unchanged.

#include "platform/Quaternion.h"
#include "platform/Vector3.h"

#include <btBulletDynamicsCommon.h>

namespace orbit::physics_detail {

inline btVector3 toBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}

inline btQuaternion toBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

inline btTransform toBullet(const Vector3& position, const Quaternion& rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}

inline Vector3 fromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

inline Quaternion fromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

} // namespace orbit::physics_detail
