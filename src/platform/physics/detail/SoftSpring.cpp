#include "platform/physics/detail/SoftSpring.h"

namespace orbit::physics_detail {
namespace {

// Below this the direction between the ends is undefined; the spring leaves them alone.
constexpr btScalar kMinSeparation = btScalar(1e-6);

bool movable(const btRigidBody* body) {
    return body != nullptr && body->getInvMass() != btScalar(0);
}

btVector3 velocityAt(const btRigidBody* body, const btVector3& point) {
    if (body == nullptr) {
        return btVector3(0, 0, 0);
    }
    return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

// How fast the end separates along `axis` per unit impulse along it, through the same arithmetic
// btRigidBody::applyImpulse uses, so the freeze factors are honoured exactly.
btScalar responseAlong(const btRigidBody* body, const btVector3& point, const btVector3& axis,
                       btScalar massScale) {
    if (!movable(body)) {
        return 0;
    }
    const btVector3 r = point - body->getCenterOfMassPosition();
    const btVector3 linearImpulse = axis * body->getLinearFactor();
    const btVector3 dv = linearImpulse * body->getInvMass();
    const btVector3 dw =
        (body->getInvInertiaTensorWorld() * r.cross(linearImpulse)) * body->getAngularFactor();
    return massScale * (axis.dot(dv) + axis.dot(dw.cross(r)));
}

} // namespace

btScalar softSpringImpulse(btScalar distanceError, btScalar separatingSpeed, btScalar inverseMass,
                           btScalar stiffness, btScalar damping, btScalar h) {
    const btScalar a = h * (h * stiffness + damping);
    const btScalar denominator = 1 + a * inverseMass;
    if (inverseMass <= 0 || denominator <= 0) {
        return 0;
    }
    return -(h * stiffness * distanceError + a * separatingSpeed) / denominator;
}

btScalar applySoftSpring(SpringEnd& a, SpringEnd& b, const SpringSettings& settings, btScalar h) {
    const btVector3 between = a.point - b.point;
    const btScalar distance = between.length();
    if (distance < kMinSeparation) {
        return 0;
    }
    btScalar error = 0;
    if (distance > settings.maxDistance) {
        error = distance - settings.maxDistance;
    } else if (distance < settings.minDistance) {
        error = distance - settings.minDistance;
    } else {
        return 0;
    }
    const btVector3 axis = between / distance;
    const btScalar inverseMass =
        responseAlong(a.body, a.point, axis, a.massScale) + responseAlong(b.body, b.point, axis, b.massScale);
    const btScalar speed = axis.dot(velocityAt(a.body, a.point) - velocityAt(b.body, b.point));
    const btScalar impulse =
        softSpringImpulse(error, speed, inverseMass, settings.stiffness, settings.damping, h);
    if (impulse == 0) {
        return 0;
    }
    if (movable(a.body)) {
        a.body->applyImpulse(axis * (impulse * a.massScale), a.point - a.body->getCenterOfMassPosition());
    }
    if (movable(b.body)) {
        b.body->applyImpulse(axis * (-impulse * b.massScale), b.point - b.body->getCenterOfMassPosition());
    }
    return impulse;
}

} // namespace orbit::physics_detail
