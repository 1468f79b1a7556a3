/*
 * Gives the world-space ends of a spring and ties the joint's registration with the physics world
 * to its enabled state. No spring force is computed here; the world does that during its step.
 */
#include "platform/physics/SpringJoint.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace orbit {

Vector3 SpringJoint::worldAnchor() const {
    return transform().transformPoint(anchor);
}

// The same numbers mean different places: (0, 2, 0) is a point in the connected body's local
// space, or a fixed world point when connectedBody is empty. Before automatic placement has run,
// the result reflects whatever the field holds.
Vector3 SpringJoint::worldConnectedAnchor() const {
    if (const Rigidbody* other = connectedBody.get()) {
        return other->transform().transformPoint(connectedAnchor);
    }
    return connectedAnchor;
}

void SpringJoint::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) {
        world->addJoint(*this);
    }
}

void SpringJoint::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) {
        world->removeJoint(*this);
    }
}

void SpringJoint::Describe(TypeBuilder<SpringJoint>& type) {
    type.field("connectedBody", &SpringJoint::connectedBody)
        .field("autoConfigureConnectedAnchor", &SpringJoint::autoConfigureConnectedAnchor)
        .field("connectedAnchor", &SpringJoint::connectedAnchor)
        .field("anchor", &SpringJoint::anchor)
        .field("minDistance", &SpringJoint::minDistance)
        .field("maxDistance", &SpringJoint::maxDistance)
        .field("spring", &SpringJoint::spring)
        .field("damper", &SpringJoint::damper)
        .field("massScale", &SpringJoint::massScale)
        .field("connectedMassScale", &SpringJoint::connectedMassScale);
}
ORBIT_REGISTER_COMPONENT(SpringJoint);

} // namespace orbit
