#pragma once
/// A body moved by the physics world. Its colliders are the solid colliders on its object and on child
/// objects without a nearer body of their own; together they make its shape. A dynamic body is moved
/// by gravity, forces, contacts and joints, and its pose is written back to its transform after every
/// physics step. A kinematic body (isKinematic) is moved only by code; moving it pushes dynamic bodies
/// aside as if it had infinite mass.
///
/// A transform moved by code (a dynamic body's included) is pushed to the body before the next step;
/// the velocity is kept. Forces and impulses collect until the next step and are applied there. The body
/// never sleeps. Drag acts per second the way engines usually define it: each step multiplies the
/// velocity by 1 / (1 + drag * step); angularDrag does the same for the angular velocity. Frozen axes
/// are world axes. While the component is not active and enabled, forces and velocity changes are ignored
/// (setVelocity still stores the value that the body starts with).

#include "platform/Quaternion.h"
#include "platform/Vector3.h"
#include "platform/physics/ForceMode.h"
#include "platform/scene/Reflection.h"

namespace orbit {

namespace physics_detail {
struct BodySlot;
}

class Rigidbody : public Behaviour {
public:
    float mass = 1.0f;            ///< kg; must be positive (an error is logged and 1 used otherwise)
    float drag = 0.0f;            ///< linear drag per second, >= 0
    float angularDrag = 0.05f;    ///< angular drag per second, >= 0
    bool useGravity = true;       ///< whether the world's gravity accelerates the body
    bool isKinematic = false;     ///< moved by code only, unaffected by forces and contacts
    bool freezePositionX = false; ///< no motion along world X
    bool freezePositionY = false; ///< no motion along world Y
    bool freezePositionZ = false; ///< no motion along world Z
    bool freezeRotationX = false; ///< no turning about world X
    bool freezeRotationY = false; ///< no turning about world Y
    bool freezeRotationZ = false; ///< no turning about world Z
    Vector3
        centerOfMass; ///< the centre of mass in the object's local axes (m, not scaled); zero = its origin

    /// Linear velocity of the centre of mass, m/s, as of the last step or the last setVelocity.
    Vector3 velocity() const { return velocity_; }
    /// Sets the linear velocity now (frozen axes stay zero).
    void setVelocity(Vector3 metresPerSecond);
    /// Angular velocity in rad/s about world axes (the direction is the axis, turning by the usual q v q^-1).
    Vector3 angularVelocity() const { return angularVelocity_; }
    /// Sets the angular velocity now (frozen axes stay zero).
    void setAngularVelocity(Vector3 radiansPerSecond);

    /// The object's world position (m).
    Vector3 position() const;
    /// Moves the object; the body follows before the next step, keeping its velocity.
    void setPosition(Vector3 worldPosition);
    /// The object's world rotation.
    Quaternion rotation() const;
    /// Turns the object; the body follows before the next step.
    void setRotation(Quaternion worldRotation);
    /// Turns the body to a world rotation at the next step; a kinematic body sweeps there, pushing what is
    /// in the way.
    void moveRotation(Quaternion worldRotation);

    /// Adds a force through the centre of mass (see ForceMode for units), applied at the next step.
    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Adds a force at a world point: it also turns the body about its centre of mass.
    void addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    /// Adds a torque about world axes: N·m for Force, rad/s² for Acceleration, N·m·s for Impulse,
    /// rad/s for VelocityChange.
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Rigidbody>& type);

private:
    friend class PhysicsWorld;

    void clearAccumulated();
    /// Where the centre of mass is in the world (m).
    Vector3 worldCenterOfMass() const;

    Vector3 velocity_;        ///< mirrors the body after each step (registered as "velocity")
    Vector3 angularVelocity_; ///< mirrors the body after each step (registered as "angularVelocity")
    // Collected for the next step, then cleared.
    Vector3 force_;                            ///< N through the centre of mass
    Vector3 acceleration_;                     ///< m/s² through the centre of mass
    Vector3 impulse_;                          ///< N·s through the centre of mass
    Vector3 velocityChange_;                   ///< m/s
    Vector3 torque_;                           ///< N·m
    Vector3 angularAcceleration_;              ///< rad/s²
    Vector3 torqueImpulse_;                    ///< N·m·s
    Vector3 angularVelocityChange_;            ///< rad/s
    physics_detail::BodySlot* slot_ = nullptr; ///< the world's record while registered
};

} // namespace orbit
