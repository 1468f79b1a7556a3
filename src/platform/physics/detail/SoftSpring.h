#pragma once
/// One step of a one-sided spring between two points on two bodies, solved as a soft constraint.
///
/// Along the line between the points, with the distance's error C outside the slack range, the spring
/// force at the end of the step is F = -k (C + h v') - c v', where v' is the end-of-step separating
/// speed. Solving for the impulse J = h F with v' = v + K J (K the inverse effective mass along the line)
/// gives J = -(h k C + a v) / (1 + a K) with a = h (h k + c): backward Euler, stable for any stiffness.

#include <btBulletDynamicsCommon.h>

namespace orbit::physics_detail {

/// One end of the spring. A missing body, a static or a kinematic one has infinite mass; a kinematic
/// body's velocity still counts.
struct SpringEnd {
    btRigidBody* body = nullptr; ///< may be nullptr (a fixed world point)
    btVector3 point;             ///< the end in world space (m)
    btScalar massScale = 1;      ///< multiplies the body's inverse mass and inertia as the spring sees them
};

struct SpringSettings {
    btScalar minDistance = 0; ///< m
    btScalar maxDistance = 0; ///< m, >= minDistance
    btScalar stiffness = 0;   ///< N/m, >= 0
    btScalar damping = 0;     ///< N·s/m, >= 0
};

/// The impulse (N·s) along the unit line from b to a for one step of `h` seconds: negative pulls the ends
/// together. `distanceError` is C and `separatingSpeed` is v (m/s, positive when the ends move apart);
/// `inverseMass` is K. Zero when K and the spring terms leave nothing to solve.
btScalar softSpringImpulse(btScalar distanceError, btScalar separatingSpeed, btScalar inverseMass,
                           btScalar stiffness, btScalar damping, btScalar h);

/// Applies one step of the spring to the bodies of `a` and `b`; returns the impulse applied (as above),
/// zero while the distance lies in the slack range or no end can move.
btScalar applySoftSpring(SpringEnd& a, SpringEnd& b, const SpringSettings& settings, btScalar h);

} // namespace orbit::physics_detail
