#include "platform/physics/detail/SoftSpring.h"

#include <LinearMath/btTransformUtil.h>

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

// Applies `kept` to the velocity and moves the body as `moved` would over one step, leaving its velocity.
void push(SpringEnd& end, const btVector3& axis, btScalar kept, btScalar moved, btScalar h) {
    if (!movable(end.body)) {
        return;
    }
    btRigidBody& body = *end.body;
    const btVector3 arm = end.point - body.getCenterOfMassPosition();
    if (moved != 0) {
        // The velocity change the impulse would cause, read off Bullet's own arithmetic and then undone.
        const btVector3 linear = body.getLinearVelocity();
        const btVector3 angular = body.getAngularVelocity();
        body.applyImpulse(axis * (moved * end.massScale), arm);
        const btVector3 dv = body.getLinearVelocity() - linear;
        const btVector3 dw = body.getAngularVelocity() - angular;
        body.setLinearVelocity(linear);
        body.setAngularVelocity(angular);
        btTransform pose;
        btTransformUtil::integrateTransform(body.getCenterOfMassTransform(), dv, dw, h, pose);
        body.setCenterOfMassTransform(pose);
    }
    body.applyImpulse(axis * (kept * end.massScale), arm);
}

} // namespace

SpringImpulse softSpringImpulse(btScalar distanceError, btScalar separatingSpeed, btScalar inverseMass,
                                btScalar stiffness, btScalar damping, btScalar h) {
    if (!(inverseMass > 0)) {
        return {};
    }
    const btScalar a = h * (h * stiffness + damping);
    const btScalar relax = 1 / (1 + a * inverseMass);
    const btScalar damped = -a * separatingSpeed * relax;
    const btScalar pull = -h * stiffness * distanceError * relax;
    return {damped + pull * relax, pull * (1 - relax)};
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
    const SpringImpulse impulse =
        softSpringImpulse(error, speed, inverseMass, settings.stiffness, settings.damping, h);
    push(a, axis, impulse.kept, impulse.moved, h);
    push(b, axis, -impulse.kept, -impulse.moved, h);
    return impulse.kept + impulse.moved;
}

} // namespace orbit::physics_detail
