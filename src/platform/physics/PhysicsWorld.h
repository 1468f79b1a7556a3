#pragma once
/// The physics of one engine: rigid bodies, colliders, triggers and spring joints mirrored into Bullet,
/// stepped once per fixed step with the project's gravity and step length.
///
/// Each physics step, in order: transforms moved by code are pushed to their bodies and colliders
/// (teleporting dynamic and static ones, sweeping kinematic ones so they push); collected forces and the
/// spring joints are applied; the world advances exactly one step; dynamic bodies' poses and velocities
/// are written back; then trigger and collision enter/leave events are found and delivered.
///
/// Fast bodies. A dynamic body that moves further in one step than the radius of the ball inside its
/// shape is swept as that ball along the step and stopped where it first meets a solid collider, keeping
/// its velocity for the next step's contact; so a small, fast body never passes through a thin collider.
///
/// Events. Touching pairs are kept per pair of colliders and compared with the previous step's pairs, so
/// each pair enters once and leaves once; two colliders of one body touching one trigger are two pairs.
/// A trigger pair touches when the shapes overlap at the poses after the step (a narrow-phase test,
/// distance <= 0); a collision pair touches when the solver's contacts lie within 1 cm. Events go to the
/// enabled components of the object owning each collider and, when that collider is part of a body on
/// an ancestor, also to the body's object; never to inactive objects. A pair needs a body on one side.
/// Events are gathered first and delivered after, so handlers may add and remove objects freely.
/// A collider removed or deactivated while touching sends the leave at once, to the side that remains
/// (and to its own object when only the component went). A scene load ends all pairs silently.
///
/// Queries (ray casts, picks) see the colliders as of the last step, plus colliders added since at the
/// pose they were added with; a transform moved by code reaches them at the next step.

#include "platform/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/EngineSystem.h"

#include <cstdint>
#include <memory>

namespace orbit {

class Collider;
class Engine;
class Rigidbody;
class SpringJoint;

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The engine's physics world, or nullptr when the engine runs without one.
    static PhysicsWorld* of(Engine& engine);

    /// Casts a ray from `origin` along `direction` (any length; zero gives no hit) for `maxDistance` metres
    /// and reports the closest collider on a layer in `layerMask`. Triggers are skipped unless asked for.
    /// Returns false (and leaves `hit` alone) when nothing is hit.
    bool raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                 std::uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;
    /// The closest collider of any kind and layer (triggers included) along a ray, as a pointer pick
    /// wants; nullptr when none.
    Collider* pickCollider(Vector3 origin, Vector3 direction, float maxDistance) const;

    /// Gravity in m/s² (the project's setting until changed).
    Vector3 gravity() const;
    void setGravity(Vector3 metresPerSecondSquared);

    /// Number of active and enabled bodies and colliders in the world.
    std::size_t bodyCount() const;
    std::size_t colliderCount() const;

    void physicsStep(Engine& engine, float seconds) override;
    void sceneUnloading(Engine& engine) override;
    void sceneLoaded(Engine& engine) override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class SpringJoint;
    struct Impl;

    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    /// Notes that a registered collider's geometry or trigger flag was set, for the next step to compare.
    void colliderChanged(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void addJoint(SpringJoint& joint);
    void removeJoint(SpringJoint& joint);
    /// Pushes a velocity set by code to the body at once.
    void writeVelocity(Rigidbody& body);

    std::unique_ptr<Impl> impl_;
};

} // namespace orbit
