#pragma once
/// One step of a spring between two points on two bodies that acts only outside a slack range, solved as
/// a soft constraint.
///
/// Along the line between the points, with the distance's error C outside the range, the spring force at
/// the end of the step is F = -k (C + h v') - c v', where v' is the end-of-step separating speed. Solving
/// for the impulse J = h F with v' = v + K J (K the inverse effective mass along the line) gives
/// J = -(h k C + a v) / (1 + a K) with a = h (h k + c): backward Euler, stable for any stiffness.
///
/// The whole J moves the bodies to that end-of-step position. Of the pull that comes from the stretch,
/// -h k C / (1 + a K), only the share 1 / (1 + a K) stays in the velocity; the rest moves the bodies
/// without accelerating them, as split-impulse solvers do with penetration. For a soft spring (a K small)
/// that is nearly the whole pull, the plain implicit spring; for a spring far too stiff for the step, whose
/// oscillation the step cannot represent anyway, a large stretch is taken up without flinging the bodies
/// apart at hundreds of metres per second. The damping part of J always stays in the velocity.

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

/// The two parts of one step's impulse along the unit line from b to a (N·s; negative pulls together).
struct SpringImpulse {
    btScalar kept = 0;  ///< applied to the velocities
    btScalar moved = 0; ///< applied to the positions only
};

/// The impulse for one step of `h` seconds. `distanceError` is C, `separatingSpeed` is v (m/s, positive
/// when the ends move apart) and `inverseMass` is K. Zero when K is zero.
SpringImpulse softSpringImpulse(btScalar distanceError, btScalar separatingSpeed, btScalar inverseMass,
                                btScalar stiffness, btScalar damping, btScalar h);

/// Applies one step of the spring to the bodies of `a` and `b` (velocities, and the poses of Bullet's
/// bodies); returns the whole impulse, kept plus moved, or zero while the distance lies in the slack range
/// or no end can move.
btScalar applySoftSpring(SpringEnd& a, SpringEnd& b, const SpringSettings& settings, btScalar h);

} // namespace orbit::physics_detail
