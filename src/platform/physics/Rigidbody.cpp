/*
 * Turns calls from game code into state that the physics world picks up, by three routes.
 * Velocities are checked, masked by the frozen axes, stored and, while the body is registered,
 * handed to the world at once. Poses go only to the transform, which the world reads before its
 * next step. Forces and torques are summed in one accumulator per mode, and only while slot_ is
 * set. Enabling and disabling register and unregister the body and empty those sums.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <cmath>

namespace orbit {
namespace {

bool finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A true flag zeroes its axis: (3, 4, 5) with only y set gives (3, 0, 5).
Vector3 masked(Vector3 v, bool x, bool y, bool z) {
    return {x ? 0.0f : v.x, y ? 0.0f : v.y, z ? 0.0f : v.z};
}

} // namespace

void Rigidbody::setVelocity(Vector3 metresPerSecond) {
    if (!finite(metresPerSecond)) {
        log().error("Rigidbody on '" + gameObject().path() +
                    "': setVelocity was given a value that is not finite");
        return;
    }
    // Stored before the world is told, because writeVelocity receives only the body. Without a
    // world or slot the value simply waits here as the starting velocity.
    velocity_ = masked(metresPerSecond, freezePositionX, freezePositionY, freezePositionZ);
    if (PhysicsWorld* world = PhysicsWorld::of(engine()); world != nullptr && slot_ != nullptr) {
        world->writeVelocity(*this);
    }
}

void Rigidbody::setAngularVelocity(Vector3 radiansPerSecond) {
    if (!finite(radiansPerSecond)) {
        log().error("Rigidbody on '" + gameObject().path() +
                    "': setAngularVelocity was given a value that is not finite");
        return;
    }
    angularVelocity_ = masked(radiansPerSecond, freezeRotationX, freezeRotationY, freezeRotationZ);
    if (PhysicsWorld* world = PhysicsWorld::of(engine()); world != nullptr && slot_ != nullptr) {
        world->writeVelocity(*this);
    }
}

Vector3 Rigidbody::position() const {
    return transform().position();
}

void Rigidbody::setPosition(Vector3 worldPosition) {
    transform().setPosition(worldPosition);
}

Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::setRotation(Quaternion worldRotation) {
    transform().setRotation(worldRotation);
}

void Rigidbody::moveRotation(Quaternion worldRotation) {
    // Kinematic bodies always sweep to their new pose at the next step, so this is the same as setting it.
    transform().setRotation(worldRotation);
}

// Rotates the local offset but applies no scale: an unrotated object scaled by 2 with centerOfMass
// (0, 1, 0) has its centre 1 m above its origin. It reads the transform, so a pose set since the
// last step already counts.
Vector3 Rigidbody::worldCenterOfMass() const {
    return transform().position() + transform().rotation() * centerOfMass;
}

void Rigidbody::addForce(Vector3 force, ForceMode mode) {
    if (slot_ == nullptr) {
        return;
    }
    // One NaN added to a sum would survive every later addition until the sum is cleared, so such
    // input is refused before it gets there.
    if (!finite(force)) {
        log().error("Rigidbody on '" + gameObject().path() +
                    "': addForce was given a value that is not finite");
        return;
    }
    // The modes have different units, so their sums stay apart until the step. Calls within a mode
    // add up: 10 N and then 5 N along one axis leave 15 N in force_.
    switch (mode) {
    case ForceMode::Force:
        force_ += force;
        break;
    case ForceMode::Acceleration:
        acceleration_ += force;
        break;
    case ForceMode::Impulse:
        impulse_ += force;
        break;
    case ForceMode::VelocityChange:
        velocityChange_ += force;
        break;
    }
}

void Rigidbody::addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (slot_ == nullptr) {
        return;
    }
    if (!finite(force) || !finite(worldPoint)) {
        log().error("Rigidbody on '" + gameObject().path() +
                    "': addForceAtPosition was given a value that is not finite");
        return;
    }
    // The linear part keeps its own mode and is not scaled; only the turning part below is
    // converted to torque units.
    addForce(force, mode);
    const Vector3 arm = worldPoint - worldCenterOfMass();
    // The mass-independent modes still turn the body the way a mass-scaled force at that point would.
    const float scale = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange ? mass : 1.0f;
    // With mass 2, a VelocityChange of (0, 3, 0) at arm (1, 0, 0) is scaled to (0, 6, 0) and adds
    // (0, 0, 6) to torqueImpulse_. A force through the centre of mass has a zero arm and adds no
    // turn.
    const Vector3 turn = Vector3::Cross(arm, force * scale);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        torque_ += turn;
    } else {
        torqueImpulse_ += turn;
    }
}

void Rigidbody::addTorque(Vector3 torque, ForceMode mode) {
    if (slot_ == nullptr) {
        return;
    }
    if (!finite(torque)) {
        log().error("Rigidbody on '" + gameObject().path() +
                    "': addTorque was given a value that is not finite");
        return;
    }
    switch (mode) {
    case ForceMode::Force:
        torque_ += torque;
        break;
    case ForceMode::Acceleration:
        angularAcceleration_ += torque;
        break;
    case ForceMode::Impulse:
        torqueImpulse_ += torque;
        break;
    case ForceMode::VelocityChange:
        angularVelocityChange_ += torque;
        break;
    }
}

void Rigidbody::clearAccumulated() {
    force_ = acceleration_ = impulse_ = velocityChange_ = Vector3::Zero();
    torque_ = angularAcceleration_ = torqueImpulse_ = angularVelocityChange_ = Vector3::Zero();
}

void Rigidbody::OnEnable() {
    // Clears before registering, so the body's first step starts with empty sums; the stored
    // velocities are kept.
    clearAccumulated();
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) {
        world->addBody(*this);
    }
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) {
        world->removeBody(*this);
    }
    // Drops whatever was still waiting for a step, so it cannot act when the body is enabled
    // again.
    clearAccumulated();
}

// The velocities are registered from their private members, so a scene can supply starting values.
// The accumulators and slot_ are runtime state and stay out.
void Rigidbody::Describe(TypeBuilder<Rigidbody>& type) {
    type.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("freezePositionX", &Rigidbody::freezePositionX)
        .field("freezePositionY", &Rigidbody::freezePositionY)
        .field("freezePositionZ", &Rigidbody::freezePositionZ)
        .field("freezeRotationX", &Rigidbody::freezeRotationX)
        .field("freezeRotationY", &Rigidbody::freezeRotationY)
        .field("freezeRotationZ", &Rigidbody::freezeRotationZ)
        .field("centerOfMass", &Rigidbody::centerOfMass)
        .field("velocity", &Rigidbody::velocity_)
        .field("angularVelocity", &Rigidbody::angularVelocity_);
}
ORBIT_REGISTER_COMPONENT(Rigidbody);

} // namespace orbit
