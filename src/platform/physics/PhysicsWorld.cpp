#include "platform/physics/PhysicsWorld.h"

#include "platform/NumberText.h"
#include "platform/ProjectSettings.h"
#include "platform/compat/BitCast.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/SpringJoint.h"
#include "platform/physics/detail/BroadphaseGroups.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/ContactEvents.h"
#include "platform/physics/detail/RayFilter.h"
#include "platform/physics/detail/RoundTouch.h"
#include "platform/physics/detail/ShapeFactory.h"
#include "platform/physics/detail/Slots.h"
#include "platform/physics/detail/SoftSpring.h"
#include "platform/physics/detail/StillTreeUpkeep.h"
#include "platform/physics/detail/TouchTest.h"
#include "platform/physics/detail/TouchingPairs.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace orbit {

using namespace physics_detail;

namespace {

// Trigger pairs are only candidates for our own overlap test: Bullet makes no contacts for them.
void solidPairsOnly(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if (isTriggerProxy(pair.m_pProxy0) || isTriggerProxy(pair.m_pProxy1)) {
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Solid contacts count as touching within this distance, the usual contact offset of game engines.
constexpr btScalar kContactOffset = btScalar(0.01);
// Rays longer than this are cut to it: Bullet's ray tests lose all precision on infinite lengths.
constexpr float kMaxRayLength = 1e6f;
// Used for a mass that is not a positive number (reported as an error): the component's own default.
constexpr float kDefaultMass = 1.0f;

bool finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Bit-for-bit equality: values set by code are compared with what was built from them, and a NaN must
// read as unchanged or its error would be reported every step.
bool same(float a, float b) {
    return BitCast<std::uint32_t>(a) == BitCast<std::uint32_t>(b);
}

bool same(Vector3 a, Vector3 b) {
    return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}

bool same(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && same(a.center, b.center) && same(a.size, b.size) && same(a.radius, b.radius) &&
           same(a.height, b.height) && a.direction == b.direction;
}

std::uint8_t freezeBits(const Rigidbody& rb) {
    return static_cast<std::uint8_t>((rb.freezePositionX ? 1 : 0) | (rb.freezePositionY ? 2 : 0) |
                                     (rb.freezePositionZ ? 4 : 0) | (rb.freezeRotationX ? 8 : 0) |
                                     (rb.freezeRotationY ? 16 : 0) | (rb.freezeRotationZ ? 32 : 0));
}

btVector3 linearFactor(std::uint8_t freeze) {
    return {(freeze & 1) ? 0.0f : 1.0f, (freeze & 2) ? 0.0f : 1.0f, (freeze & 4) ? 0.0f : 1.0f};
}

btVector3 angularFactor(std::uint8_t freeze) {
    return {(freeze & 8) ? 0.0f : 1.0f, (freeze & 16) ? 0.0f : 1.0f, (freeze & 32) ? 0.0f : 1.0f};
}

// The share of its velocity a body keeps over one step of h. Applied by us rather than through Bullet's
// damping, whose per-second form cannot hold strong drags in single precision (from about drag 20 at
// 0.02 s it stopped bodies dead).
float keepFor(float drag, float h) {
    return drag > 0.0f && h > 0.0f ? static_cast<float>(1.0 / (1.0 + static_cast<double>(drag) * h)) : 1.0f;
}

// Pose of `t` in the frame of its ancestor `root` (root's rotation and position, not its scale), built
// from local values only, so an unchanged hierarchy gives bit-identical results every step.
void poseInAncestor(const Transform& t, const Transform& root, Vector3& position, Quaternion& rotation) {
    Vector3 point;
    Quaternion turn = Quaternion::Identity();
    for (const Transform* node = &t; node != nullptr && node != &root; node = node->parent()) {
        point = node->localPosition() + node->localRotation() * Vector3::Scale(node->localScale(), point);
        turn = node->localRotation() * turn;
    }
    position = Vector3::Scale(root.lossyScale(), point);
    rotation = turn;
}

GameObject* bodyObject(const ColliderSlot& slot) {
    return slot.body != nullptr ? &slot.body->rigidbody->gameObject() : nullptr;
}

// Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms, megabytes allocated
// and touched when the world is made. A run has one body among a few hundred static colliders, and only
// the few statics near it pair with it (triggers never make a manifold), so 64 of each is plenty; Bullet
// allocates from the heap beyond them, so a busier scene still works.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
}

} // namespace

struct PhysicsWorld::Impl {
    explicit Impl(Engine& engine_) : engine(engine_) {
        configuration = std::make_unique<btDefaultCollisionConfiguration>(poolSizes());
        dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
        dispatcher->setNearCallback(&solidPairsOnly);
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                          configuration.get());
        // Statics sleep and are refreshed only when code moves them; Bullet need not recompute every box.
        world->setForceUpdateAllAabbs(false);
        gravity = engine.settings().gravity;
        world->setGravity(toBullet(gravity));
        step = engine.settings().fixedTimestep;
    }

    ~Impl() {
        // Components may already be gone (engine teardown runs no callbacks): free Bullet's side only.
        for (auto& body : bodies) {
            world->removeRigidBody(body->body.get());
        }
        for (auto& slot : colliders) {
            if (slot->object && !slot->queryOnly) {
                world->removeCollisionObject(slot->object.get());
            }
        }
    }

    Engine& engine;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    Vector3 gravity;
    float step = 0.02f;
    StillTreeUpkeep stillTree;

    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::vector<SpringJoint*> joints;
    std::vector<TouchingPair> triggerPairs;   ///< touching now, sorted by key
    std::vector<TouchingPair> collisionPairs; ///< touching now, sorted by key
    std::vector<Vector3> contactPoints;       ///< the points collisionPairs refer to
    std::uint64_t nextSerial = 1;
    bool unloading = false;
    bool inStep = false; ///< events being gathered belong to the step just taken

    // Scratch lists reused every step.
    std::vector<TouchingPair> nextTriggerPairs;
    std::vector<TouchingPair> nextCollisionPairs;
    std::vector<Vector3> nextContactPoints;
    std::vector<RawContact> rawContacts;
    std::vector<Transform*> movedTransforms;
    std::vector<ColliderSlot*> changedColliders;   ///< slots whose component reported a change, each once
    std::vector<ColliderSlot*> queryOnlyColliders; ///< slots kept out of Bullet's world, for ray casts only
    std::vector<PendingEvent> stepEvents;          ///< room for a step's events, kept between steps

    void report(const Behaviour& component, const std::string& problem) {
        engine.log().error(std::string(component.typeName()) + " on '" + component.gameObject().path() +
                           "': " + problem);
    }

    // ---- colliders -------------------------------------------------------------------------------------

    btTransform ownWorldTransform(const ColliderSlot& slot, Vector3 position, Quaternion rotation) const {
        // Most shapes sit on their object's origin (every pickup does): no offset to turn.
        if (slot.offset == Vector3::Zero()) {
            return toBullet(position, rotation);
        }
        return toBullet(position + rotation * slot.offset, rotation);
    }

    /// The shape's transform inside its body's compound (centre-of-mass frame).
    btTransform childTransform(const BodySlot& body, const ColliderSlot& slot) const {
        return toBullet(slot.position + slot.rotation * slot.offset - body.centerOfMass, slot.rotation);
    }

    void measureInBody(ColliderSlot& slot) const {
        const Transform& own = slot.collider->transform();
        const Transform& root = slot.body->rigidbody->transform();
        if (&own == &root) {
            slot.position = Vector3::Zero();
            slot.rotation = Quaternion::Identity();
        } else {
            poseInAncestor(own, root, slot.position, slot.rotation);
        }
    }

    void buildShape(ColliderSlot& slot) {
        Collider& collider = *slot.collider;
        slot.shapeDesc = collider.shape();
        slot.trigger = collider.isTrigger();
        slot.scale = collider.transform().lossyScale();
        slot.parent = collider.transform().parent();
        BuiltShape built = physics_detail::buildShape(slot.shapeDesc, slot.scale);
        if (!built.problem.empty()) {
            report(collider, built.problem);
        }
        slot.shape = std::move(built.shape);
        slot.offset = built.offset;
    }

    /// Gives a slot its Bullet side: its own object (static or trigger) or a place in its body's compound.
    void attach(ColliderSlot& slot, bool rebuildBody = true) {
        Rigidbody* rigidbody = slot.collider->attachedRigidbody();
        slot.body = rigidbody != nullptr ? rigidbody->slot_ : nullptr;
        buildShape(slot);
        const Transform& transform = slot.collider->transform();
        if (slot.trigger || slot.body == nullptr) {
            slot.position = transform.position();
            slot.rotation = transform.rotation();
            slot.object = std::make_unique<btCollisionObject>();
            slot.boundsPushed = false;
            slot.object->setCollisionShape(slot.shape.get());
            slot.object->setUserPointer(&slot);
            slot.object->setUserIndex(kColliderObject);
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (slot.trigger) {
                flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            }
            slot.object->setCollisionFlags(flags);
            slot.object->setWorldTransform(ownWorldTransform(slot, slot.position, slot.rotation));
            slot.queryOnly = slot.body == nullptr && LayerMaskContains(engine.settings().queryOnlyLayers,
                                                                       slot.collider->gameObject().layer());
            if (slot.queryOnly) {
                queryOnlyColliders.push_back(&slot);
                return;
            }
            if (slot.trigger && slot.body != nullptr) {
                world->addCollisionObject(slot.object.get(), kGroupBodyTrigger, kMaskBodyTrigger);
            } else if (slot.trigger) {
                world->addCollisionObject(slot.object.get(), kGroupTrigger, kMaskTrigger);
            } else {
                world->addCollisionObject(slot.object.get(), kGroupStatic, kMaskStatic);
            }
            if (slot.body != nullptr) {
                // A trigger riding on a body moves every step; it must stay active so one-off narrow-phase
                // tests against sleeping statics still run.
                slot.object->forceActivationState(DISABLE_DEACTIVATION);
                slot.body->triggers.push_back(&slot);
            } else {
                slot.object->forceActivationState(ISLAND_SLEEPING);
                stillTree.touched();
            }
        } else {
            measureInBody(slot);
            slot.body->solids.push_back(&slot);
            if (rebuildBody) {
                rebuildCompound(*slot.body);
            }
        }
    }

    void detach(ColliderSlot& slot) {
        if (slot.queryOnly) {
            std::erase(queryOnlyColliders, &slot);
            slot.queryOnly = false;
            slot.object.reset();
        } else if (slot.object) {
            world->removeCollisionObject(slot.object.get());
            slot.object.reset();
            if (slot.body != nullptr) {
                std::erase(slot.body->triggers, &slot);
            }
        } else if (slot.body != nullptr) {
            std::erase(slot.body->solids, &slot);
            rebuildCompound(*slot.body);
        }
        slot.shape.reset();
        slot.body = nullptr;
        slot.childIndex = -1;
    }

    void reattach(ColliderSlot& slot) {
        detach(slot);
        attach(slot);
    }

    // ---- bodies ----------------------------------------------------------------------------------------

    btTransform bodyTransform(const BodySlot& body, Vector3 position, Quaternion rotation) const {
        return toBullet(position + rotation * body.centerOfMass, rotation);
    }

    void rebuildCompound(BodySlot& body) {
        btCompoundShape& compound = *body.compound;
        while (compound.getNumChildShapes() > 0) {
            compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
        }
        for (std::size_t i = 0; i < body.solids.size(); ++i) {
            ColliderSlot& slot = *body.solids[i];
            slot.childIndex = static_cast<int>(i);
            compound.addChildShape(childTransform(body, slot), slot.shape.get());
        }
        compound.recalculateLocalAabb();
        enableSweptMotion(body);
        applyMass(body);
        if (body.body->isInWorld()) {
            world->updateSingleAabb(body.body.get());
        }
    }

    /// Continuous collision detection for what is small for its speed: a body that moves more than the
    /// radius of the ball inside its shape in one step is swept as that ball from where the step began to
    /// where it ended, and stopped where the ball first meets a solid collider, so it cannot pass through
    /// a thin one between two steps. It keeps its velocity: the next step's contact stops it the way any
    /// landing is stopped, and reports the impact at full speed. Slower bodies take no sweep.
    ///
    /// The threshold and radius are kept in Bullet's own CCD fields, but Bullet sweeps only convex shapes
    /// and a body is always a compound here, so the sweep is ours (sweepFastBodies).
    void enableSweptMotion(BodySlot& body) {
        btRigidBody& rb = *body.body;
        if (body.solids.empty()) {
            rb.setCcdMotionThreshold(0);
            rb.setCcdSweptSphereRadius(0);
            return;
        }
        btVector3 low;
        btVector3 high;
        body.compound->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 half = (high - low) * btScalar(0.5);
        const btScalar inner = std::max(btScalar(0), std::min({half.x(), half.y(), half.z()}));
        rb.setCcdMotionThreshold(inner);
        // A little inside the shape, so a ball that starts touching a floor slides along it freely.
        rb.setCcdSweptSphereRadius(inner * btScalar(0.8));
    }

    /// The closest solid collider a swept ball meets, ignoring its own body, triggers, what the body's
    /// broadphase group never meets, and surfaces it moves away from or along.
    struct SweepHit : btCollisionWorld::ClosestConvexResultCallback {
        SweepHit(const btRigidBody& self, const btVector3& from, const btVector3& to)
            : ClosestConvexResultCallback(from, to), me(&self) {
            m_collisionFilterGroup = self.getBroadphaseHandle()->m_collisionFilterGroup;
            m_collisionFilterMask = self.getBroadphaseHandle()->m_collisionFilterMask;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return other != me && other->hasContactResponse() &&
                   ClosestConvexResultCallback::needsCollision(proxy);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                 bool normalInWorldSpace) override {
            const btVector3 normal =
                normalInWorldSpace
                    ? result.m_hitNormalLocal
                    : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
            if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0) {
                return btScalar(1);
            }
            return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
        }
        const btCollisionObject* me;
    };

    std::vector<std::pair<BodySlot*, btVector3>> sweepStarts; ///< dynamic bodies and where their step began

    void noteSweepStarts() {
        sweepStarts.clear();
        for (auto& body : bodies) {
            if (!body->kinematic && body->body->getCcdMotionThreshold() > 0) {
                sweepStarts.emplace_back(body.get(), body->body->getWorldTransform().getOrigin());
            }
        }
    }

    void sweepFastBodies() {
        for (const auto& [body, from] : sweepStarts) {
            btRigidBody& rb = *body->body;
            btTransform pose = rb.getWorldTransform();
            const btVector3 to = pose.getOrigin();
            if ((to - from).length2() <= rb.getCcdSquareMotionThreshold()) {
                continue;
            }
            const btSphereShape ball(rb.getCcdSweptSphereRadius());
            btTransform start = pose;
            start.setOrigin(from);
            SweepHit hit(rb, from, to);
            world->convexSweepTest(&ball, start, pose, hit);
            if (!hit.hasHit() || !(hit.m_closestHitFraction < btScalar(1))) {
                continue;
            }
            pose.setOrigin(from.lerp(to, hit.m_closestHitFraction));
            rb.setWorldTransform(pose);
            rb.setInterpolationWorldTransform(pose);
            world->updateSingleAabb(&rb);
        }
    }

    void applyMass(BodySlot& body) {
        btRigidBody& rb = *body.body;
        btVector3 inertia(0, 0, 0);
        if (!body.kinematic) {
            const btScalar mass = body.mass;
            if (body.solids.empty()) {
                // No solid shape: a half-metre ball's inertia keeps the body turning sensibly.
                inertia = btVector3(1, 1, 1) * (btScalar(0.1) * mass);
            } else if (body.solids.size() == 1 &&
                       body.compound->getChildTransform(0).getOrigin().fuzzyZero() &&
                       body.solids[0]->rotation == Quaternion::Identity()) {
                body.solids[0]->shape->calculateLocalInertia(mass, inertia);
            } else {
                body.compound->calculateLocalInertia(mass, inertia);
            }
        }
        rb.setMassProps(body.kinematic ? 0 : body.mass, inertia);
        int flags = rb.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (body.kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        rb.setCollisionFlags(flags);
        rb.updateInertiaTensor();
        rb.setGravity(body.useGravity && !body.kinematic ? toBullet(gravity) : btVector3(0, 0, 0));
    }

    /// Reads the component's values; returns true when they differ from what the body was built with.
    bool readValues(BodySlot& body, float h) {
        const Rigidbody& rb = *body.rigidbody;
        return !same(rb.mass, body.givenMass) || rb.isKinematic != body.kinematic ||
               !same(rb.drag, body.givenDrag) || !same(rb.angularDrag, body.givenAngularDrag) ||
               rb.useGravity != body.useGravity || !same(rb.centerOfMass, body.givenCenterOfMass) ||
               freezeBits(rb) != body.freeze || h != body.dampingStep;
    }

    void configureBody(BodySlot& body, float h) {
        const Rigidbody& rb = *body.rigidbody;
        btRigidBody& bt = *body.body;
        const bool inWorld = bt.isInWorld();
        if (inWorld) {
            world->removeRigidBody(&bt);
        }
        body.givenMass = rb.mass;
        body.givenDrag = rb.drag;
        body.givenAngularDrag = rb.angularDrag;
        body.givenCenterOfMass = rb.centerOfMass;
        body.mass = rb.mass;
        body.kinematic = rb.isKinematic;
        body.useGravity = rb.useGravity;
        body.centerOfMass = rb.centerOfMass;
        body.freeze = freezeBits(rb);
        body.dampingStep = h;

        if (!(rb.mass > 0.0f) || !std::isfinite(rb.mass)) {
            report(rb, "mass " + NumberText(rb.mass) + " is not a positive number; " +
                           NumberText(kDefaultMass) + " is used");
            body.mass = kDefaultMass;
        }
        float drag = rb.drag;
        float angularDrag = rb.angularDrag;
        if (!(drag >= 0.0f) || !std::isfinite(drag)) {
            report(rb, "drag " + NumberText(rb.drag) + " is not a number >= 0; 0 is used");
            drag = 0.0f;
        }
        if (!(angularDrag >= 0.0f) || !std::isfinite(angularDrag)) {
            report(rb, "angularDrag " + NumberText(rb.angularDrag) + " is not a number >= 0; 0 is used");
            angularDrag = 0.0f;
        }
        if (!finite(rb.centerOfMass)) {
            report(rb, "centerOfMass is not finite; zero is used");
            body.centerOfMass = Vector3::Zero();
        }
        bt.setDamping(0, 0);
        body.linearKeep = keepFor(drag, h);
        body.angularKeep = keepFor(angularDrag, h);
        bt.setLinearFactor(linearFactor(body.freeze));
        bt.setAngularFactor(angularFactor(body.freeze));
        bt.setFlags(bt.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rebuildCompound(body);
        // Rebuilding the body is a teleport: no sweep from an old pose, whatever the kind.
        bt.setCenterOfMassTransform(bodyTransform(body, body.position, body.rotation));
        bt.setInterpolationWorldTransform(bt.getWorldTransform());
        if (body.kinematic) {
            world->addRigidBody(&bt, kGroupKinematic, kMaskKinematic);
        } else {
            world->addRigidBody(&bt, kGroupDynamic, kMaskDynamic);
        }
        // Few bodies move in this game; never sleeping spares us every wake-up rule.
        bt.forceActivationState(DISABLE_DEACTIVATION);
        applyMass(body);
    }

    // ---- per-step synchronisation ----------------------------------------------------------------------

    /// Notices what code changed since the last step, looking only at what reported a change: colliders
    /// whose geometry or trigger flag was set are rebuilt when it differs from what was built, and the
    /// transforms that moved are pushed (moved static colliders are moved in Bullet, moved parts of a body
    /// rebuild its shape, and a changed scale or parent rebuilds the collider).
    void pushColliders() {
        for (ColliderSlot* slot : changedColliders) {
            slot->changed = false;
            if (slot->collider->isTrigger() != slot->trigger ||
                !same(slot->collider->shape(), slot->shapeDesc)) {
                reattach(*slot);
            }
        }
        changedColliders.clear();
        engine.scene().takeMovedTransforms(movedTransforms);
        for (const Transform* transform : movedTransforms) {
            TransformWatcher* first = transform->watchers();
            if (first != nullptr && first->nextWatcher == nullptr) {
                pushPose(static_cast<ColliderSlot&>(*first));
                continue;
            }
            // Several colliders on one object are pushed in the order of its components, the order in
            // which a rebuild puts them back into their body's shape.
            for (const auto& component : transform->gameObject().components()) {
                if (const Collider* collider = std::as_const(*component).as<Collider>();
                    collider != nullptr && collider->slot_ != nullptr) {
                    pushPose(*collider->slot_);
                }
            }
        }
    }

    void pushPose(ColliderSlot& slot) {
        const Transform& transform = *slot.transform;
        const Transform* parent = transform.parent();
        const Vector3 scale = transform.lossyScale();
        if (parent != slot.parent || !same(scale, slot.scale)) {
            reattach(slot);
            return;
        }
        if (slot.body == nullptr) {
            const Vector3 position = transform.position();
            const Quaternion rotation = transform.rotation();
            if (position != slot.position || rotation != slot.rotation) {
                slot.position = position;
                slot.rotation = rotation;
                const btTransform pose = ownWorldTransform(slot, position, rotation);
                slot.object->setWorldTransform(pose);
                if (slot.queryOnly) {
                    return;
                }
                btVector3 low;
                btVector3 high;
                slot.shape->getAabb(pose, low, high);
                if (!slot.boundsPushed || low != slot.boundsLow || high != slot.boundsHigh) {
                    slot.boundsLow = low;
                    slot.boundsHigh = high;
                    slot.boundsPushed = true;
                    world->updateSingleAabb(slot.object.get());
                    stillTree.touched();
                }
            }
        } else if (!slot.object) {
            const Vector3 position = slot.position;
            const Quaternion rotation = slot.rotation;
            measureInBody(slot);
            if (position != slot.position || rotation != slot.rotation) {
                rebuildCompound(*slot.body);
            }
        }
    }

    void pushBodies(float h) {
        for (auto& owned : bodies) {
            BodySlot& body = *owned;
            Rigidbody& rb = *body.rigidbody;
            const Transform& transform = rb.transform();
            const Vector3 position = transform.position();
            const Quaternion rotation = transform.rotation();
            const bool moved = position != body.position || rotation != body.rotation;
            body.position = position;
            body.rotation = rotation;
            if (readValues(body, h)) {
                configureBody(body, h);
            } else if (moved) {
                // Dynamic: a teleport that keeps the velocity. Kinematic: Bullet sweeps from the last pose,
                // so the move pushes what is in the way.
                body.body->setCenterOfMassTransform(bodyTransform(body, position, rotation));
            }
            btRigidBody& bt = *body.body;
            if (rb.velocity_ != body.velocity) {
                bt.setLinearVelocity(toBullet(rb.velocity_) * bt.getLinearFactor());
            }
            if (rb.angularVelocity_ != body.angularVelocity) {
                bt.setAngularVelocity(toBullet(rb.angularVelocity_) * bt.getAngularFactor());
            }
            if (!body.kinematic) {
                const btScalar mass = body.mass;
                const Vector3 force = rb.force_ + rb.acceleration_ * mass;
                const Vector3 impulse = rb.impulse_ + rb.velocityChange_ * mass;
                if (force != Vector3::Zero()) {
                    bt.applyCentralForce(toBullet(force));
                }
                if (rb.torque_ != Vector3::Zero()) {
                    bt.applyTorque(toBullet(rb.torque_));
                }
                if (impulse != Vector3::Zero()) {
                    bt.applyCentralImpulse(toBullet(impulse));
                }
                if (rb.torqueImpulse_ != Vector3::Zero()) {
                    bt.applyTorqueImpulse(toBullet(rb.torqueImpulse_));
                }
                const Vector3 spin = rb.angularVelocityChange_ + rb.angularAcceleration_ * h;
                if (spin != Vector3::Zero()) {
                    bt.setAngularVelocity(bt.getAngularVelocity() + toBullet(spin) * bt.getAngularFactor());
                }
            }
            rb.clearAccumulated();
        }
    }

    void followTriggers(BodySlot& body) {
        for (ColliderSlot* slot : body.triggers) {
            const Transform& transform = slot->collider->transform();
            slot->position = transform.position();
            slot->rotation = transform.rotation();
            slot->object->setWorldTransform(ownWorldTransform(*slot, slot->position, slot->rotation));
            world->updateSingleAabb(slot->object.get());
        }
    }

    void applyJoints(float h) {
        for (std::size_t i = 0; i < joints.size(); ++i) {
            applyJoint(*joints[i], h);
        }
    }

    void applyJoint(SpringJoint& joint, float h) {
        Rigidbody* own = joint.getComponent<Rigidbody>();
        Rigidbody* other = joint.connectedBody.get();
        BodySlot* ownSlot = own != nullptr ? own->slot_ : nullptr;
        BodySlot* otherSlot = other != nullptr ? other->slot_ : nullptr;
        if (ownSlot == nullptr && !joint.warnedNoBody_) {
            joint.warnedNoBody_ = true;
            report(joint, "needs an active Rigidbody on its object; the joint does nothing");
        }
        if (ownSlot == nullptr || (other != nullptr && otherSlot == nullptr)) {
            return;
        }
        if (!joint.configured_) {
            joint.configured_ = true;
            if (joint.autoConfigureConnectedAnchor) {
                const Vector3 here = joint.worldAnchor();
                joint.connectedAnchor =
                    other != nullptr ? other->transform().inverseTransformPoint(here) : here;
            }
        }
        SpringSettings settings;
        settings.minDistance = joint.minDistance;
        settings.maxDistance = joint.maxDistance;
        settings.stiffness = joint.spring;
        settings.damping = joint.damper;
        float massScale = joint.massScale;
        float connectedMassScale = joint.connectedMassScale;
        std::string problem;
        auto check = [&](float& value, const char* name, bool positive, float fallback) {
            if (!std::isfinite(value) || (positive ? !(value > 0.0f) : value < 0.0f)) {
                problem += std::string(problem.empty() ? "" : "; ") + name + " " + NumberText(value) +
                           (positive ? " is not positive; " : " is negative; ") + NumberText(fallback) +
                           " is used";
                value = fallback;
            }
        };
        check(settings.stiffness, "spring", false, 0.0f);
        check(settings.damping, "damper", false, 0.0f);
        check(settings.minDistance, "minDistance", false, 0.0f);
        check(settings.maxDistance, "maxDistance", false, 0.0f);
        check(massScale, "massScale", true, 1.0f);
        check(connectedMassScale, "connectedMassScale", true, 1.0f);
        if (settings.maxDistance < settings.minDistance) {
            problem += std::string(problem.empty() ? "" : "; ") + "maxDistance is below minDistance; " +
                       "minDistance is used for both";
            settings.maxDistance = settings.minDistance;
        }
        if (!problem.empty() && !joint.warned_) {
            joint.warned_ = true;
            report(joint, problem);
        }
        SpringEnd a{ownSlot->body.get(), toBullet(joint.worldAnchor()), massScale};
        SpringEnd b{otherSlot != nullptr ? otherSlot->body.get() : nullptr,
                    toBullet(joint.worldConnectedAnchor()), connectedMassScale};
        applySoftSpring(a, b, settings, h);
    }

    /// Gives the broadphase an object's bounds at its pose after the step, so the pair cache holds every
    /// pair that may touch now. Bullet's own refresh would also cover the motion a next step predicts from
    /// the velocity; its next step does that itself.
    void refreshBounds(btCollisionObject& object) {
        btVector3 low;
        btVector3 high;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
        broadphase->setAabb(object.getBroadphaseHandle(), low, high, dispatcher.get());
    }

    void writeBack() {
        for (auto& owned : bodies) {
            BodySlot& body = *owned;
            Rigidbody& rb = *body.rigidbody;
            const btRigidBody& bt = *body.body;
            if (!body.kinematic) {
                Transform& transform = rb.transform();
                const btTransform& pose = bt.getCenterOfMassTransform();
                const Quaternion rotation = fromBullet(pose.getRotation());
                transform.setRotation(rotation);
                transform.setPosition(fromBullet(pose.getOrigin()) -
                                      transform.rotation() * body.centerOfMass);
                // Keep what the transform reads back, so rounding in a parent chain is not taken for a move.
                body.position = transform.position();
                body.rotation = transform.rotation();
            }
            rb.velocity_ = fromBullet(bt.getLinearVelocity());
            rb.angularVelocity_ = fromBullet(bt.getAngularVelocity());
            body.velocity = rb.velocity_;
            body.angularVelocity = rb.angularVelocity_;
        }
        for (auto& owned : bodies) {
            refreshBounds(*owned->body);
            followTriggers(*owned);
        }
    }

    // ---- touching pairs --------------------------------------------------------------------------------

    struct Unit {
        ColliderSlot* slot = nullptr;
        const btCollisionShape* shape = nullptr;
        const btCollisionObject* object = nullptr;
        btTransform pose;
        int index = -1;
    };

    std::vector<Unit> ownUnits;
    std::vector<Unit> otherUnits;

    static void unitsOf(const btCollisionObject* object, std::vector<Unit>& units) {
        units.clear();
        if (ColliderSlot* slot = colliderOf(object)) {
            units.push_back({slot, slot->shape.get(), object, object->getWorldTransform(), -1});
            return;
        }
        if (object->getUserIndex() != kBodyObject) {
            return;
        }
        const BodySlot& body = *static_cast<const BodySlot*>(object->getUserPointer());
        for (std::size_t i = 0; i < body.solids.size(); ++i) {
            const int index = static_cast<int>(i);
            units.push_back({body.solids[i], body.solids[i]->shape.get(), object,
                             object->getWorldTransform() * body.compound->getChildTransform(index), index});
        }
    }

    static PairKey keyOf(const ColliderSlot& a, const ColliderSlot& b) {
        return a.serial < b.serial ? PairKey{a.serial, b.serial} : PairKey{b.serial, a.serial};
    }

    static TouchingPair pairOf(ColliderSlot& a, ColliderSlot& b) {
        TouchingPair pair;
        pair.key = keyOf(a, b);
        pair.first = a.serial < b.serial ? &a : &b;
        pair.second = a.serial < b.serial ? &b : &a;
        return pair;
    }

    bool touch(const Unit& a, const Unit& b) const {
        btVector3 minA, maxA, minB, maxB;
        a.shape->getAabb(a.pose, minA, maxA);
        b.shape->getAabb(b.pose, minB, maxB);
        if (!TestAabbAgainstAabb2(minA, maxA, minB, maxB)) {
            return false;
        }
        if (const std::optional<bool> round = roundShapesTouch(*a.shape, a.pose, *b.shape, b.pose)) {
            return *round;
        }
        const btCollisionObjectWrapper wrapA(nullptr, a.shape, a.object, a.pose, -1, a.index);
        const btCollisionObjectWrapper wrapB(nullptr, b.shape, b.object, b.pose, -1, b.index);
        return shapesTouch(*dispatcher, world->getDispatchInfo(), wrapA, wrapB);
    }

    /// Trigger pairs: Bullet's pair cache holds every pair of proxies whose bounds overlap (the bounds of
    /// what moved were refreshed after the step), so each pair with a trigger on one side and a body on
    /// either is tested at the poses after the step, part by part.
    void findPairs() {
        nextTriggerPairs.clear();
        const btBroadphasePairArray& candidates =
            broadphase->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < candidates.size(); ++i) {
            const btBroadphasePair& candidate = candidates[i];
            if (!isTriggerProxy(candidate.m_pProxy0) && !isTriggerProxy(candidate.m_pProxy1)) {
                continue; // solid pairs report through the solver's contacts
            }
            const auto* a = static_cast<const btCollisionObject*>(candidate.m_pProxy0->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(candidate.m_pProxy1->m_clientObject);
            const BodySlot* bodyA = bodyOf(a);
            const BodySlot* bodyB = bodyOf(b);
            if (bodyA == bodyB) {
                continue; // two statics, or two parts of one body
            }
            unitsOf(a, ownUnits);
            unitsOf(b, otherUnits);
            for (const Unit& unitA : ownUnits) {
                for (const Unit& unitB : otherUnits) {
                    if ((unitA.slot->trigger || unitB.slot->trigger) && touch(unitA, unitB)) {
                        nextTriggerPairs.push_back(pairOf(*unitA.slot, *unitB.slot));
                    }
                }
            }
        }
        sortAndMerge(nextTriggerPairs);

        rawContacts.clear();
        const int manifolds = dispatcher->getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            const btPersistentManifold& manifold = *dispatcher->getManifoldByIndexInternal(m);
            for (int p = 0; p < manifold.getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold.getContactPoint(p);
                if (point.getDistance() > kContactOffset) {
                    continue;
                }
                ColliderSlot* a = solidOf(manifold.getBody0(), point.m_index0);
                ColliderSlot* b = solidOf(manifold.getBody1(), point.m_index1);
                if (a == nullptr || b == nullptr || a == b) {
                    continue;
                }
                rawContacts.push_back(
                    {pairOf(*a, *b),
                     fromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                     static_cast<std::uint32_t>(rawContacts.size())});
            }
        }
        groupContacts(rawContacts, nextCollisionPairs, nextContactPoints);
    }

    // ---- events ----------------------------------------------------------------------------------------

    /// During a step, the velocity the body came in with (the solver has already stopped a body that hit
    /// something); outside one, the current velocity.
    Vector3 velocityOf(const ColliderSlot& slot) const {
        if (slot.body == nullptr) {
            return Vector3::Zero();
        }
        return inStep ? slot.body->incomingVelocity : fromBullet(slot.body->body->getLinearVelocity());
    }

    /// Queues the event for both sides of a pair: each collider's object and, when different, its body's.
    void queue(std::vector<PendingEvent>& events, PendingEvent::Kind kind, const TouchingPair& pair,
               const std::vector<Vector3>* points = nullptr) {
        auto side = [&](ColliderSlot& self, ColliderSlot& other) {
            PendingEvent event;
            event.kind = kind;
            event.self = self.collider->ref<Collider>();
            event.selfSerial = self.serial;
            event.other = other.collider->ref<Collider>();
            event.otherSerial = other.serial;
            event.relativeVelocity = velocityOf(other) - velocityOf(self);
            if (kind == PendingEvent::Kind::CollisionEnter && points != nullptr) {
                const auto begin = points->begin() + pair.firstContact;
                event.contacts.assign(begin, begin + pair.contactCount);
            }
            GameObject& own = self.collider->gameObject();
            event.receiver = own.ref();
            GameObject* carrier = bodyObject(self);
            if (carrier != nullptr && carrier != &own) {
                PendingEvent copy = event;
                copy.receiver = carrier->ref();
                events.push_back(std::move(event));
                events.push_back(std::move(copy));
            } else {
                events.push_back(std::move(event));
            }
        };
        side(*pair.first, *pair.second);
        side(*pair.second, *pair.first);
    }

    /// Queues the leaves (first) and the enters between the current pairs and the next ones, then makes
    /// the next ones current. `nextPoints` holds the contact points the next pairs refer to.
    void compare(std::vector<TouchingPair>& current, std::vector<TouchingPair>& next, bool triggers,
                 const std::vector<Vector3>* nextPoints, std::vector<PendingEvent>& events) {
        const auto leave = triggers ? PendingEvent::Kind::TriggerExit : PendingEvent::Kind::CollisionExit;
        const auto enter = triggers ? PendingEvent::Kind::TriggerEnter : PendingEvent::Kind::CollisionEnter;
        comparePairs(
            current, next, [&](const TouchingPair& pair) { queue(events, leave, pair); }, [](auto&) {});
        comparePairs(
            current, next, [](auto&) {},
            [&](const TouchingPair& pair) { queue(events, enter, pair, nextPoints); });
        current.swap(next);
    }

    /// Ends every pair a slot is part of, queueing the leave events.
    void endPairsOf(const ColliderSlot& slot, std::vector<PendingEvent>& events) {
        auto end = [&](std::vector<TouchingPair>& pairs, PendingEvent::Kind kind) {
            std::erase_if(pairs, [&](const TouchingPair& pair) {
                if (pair.first != &slot && pair.second != &slot) {
                    return false;
                }
                if (!unloading) {
                    queue(events, kind, pair);
                }
                return true;
            });
        };
        end(triggerPairs, PendingEvent::Kind::TriggerExit);
        end(collisionPairs, PendingEvent::Kind::CollisionExit);
    }

    static bool stillRegistered(const Ref<Collider>& collider, std::uint64_t serial) {
        const Collider* live = collider.get();
        return live != nullptr && live->slot_ != nullptr && live->slot_->serial == serial;
    }

    // ---- queries ---------------------------------------------------------------------------------------
};

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::of(Engine& engine) {
    return engine.findSystem<PhysicsWorld>();
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::setGravity(Vector3 metresPerSecondSquared) {
    impl_->gravity = metresPerSecondSquared;
    impl_->world->setGravity(toBullet(metresPerSecondSquared));
    for (auto& body : impl_->bodies) {
        impl_->applyMass(*body);
    }
}

std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}

std::size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.slot_ != nullptr) {
        return;
    }
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &collider;
    slot->transform = &collider.transform();
    slot->serial = impl_->nextSerial++;
    slot->index = impl_->colliders.size();
    collider.slot_ = slot.get();
    impl_->colliders.push_back(std::move(slot));
    collider.transform().watch(*collider.slot_);
    impl_->attach(*collider.slot_);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    ColliderSlot* slot = collider.slot_;
    if (slot == nullptr) {
        return;
    }
    if (slot->changed) {
        std::erase(impl_->changedColliders, slot);
    }
    std::vector<PendingEvent> events;
    impl_->endPairsOf(*slot, events);
    impl_->detach(*slot);
    collider.slot_ = nullptr;
    collider.transform().unwatch(*slot);
    auto& list = impl_->colliders;
    const std::size_t index = slot->index;
    if (index + 1 != list.size()) {
        list[index] = std::move(list.back());
        list[index]->index = index;
    }
    list.pop_back();
    // The collider is still alive here (this runs from its OnDisable), so the other side can be told.
    deliverEvents(events, &Impl::stillRegistered);
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    ColliderSlot* slot = collider.slot_;
    if (slot != nullptr && !slot->changed) {
        slot->changed = true;
        impl_->changedColliders.push_back(slot);
    }
}

void PhysicsWorld::addBody(Rigidbody& rigidbody) {
    if (rigidbody.slot_ != nullptr) {
        return;
    }
    auto owned = std::make_unique<BodySlot>();
    BodySlot& body = *owned;
    body.rigidbody = &rigidbody;
    body.index = impl_->bodies.size();
    body.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass > 0.0f ? rigidbody.mass : kDefaultMass,
                                                  nullptr, body.compound.get());
    body.body = std::make_unique<btRigidBody>(info);
    body.body->setUserPointer(&body);
    body.body->setUserIndex(kBodyObject);
    body.position = rigidbody.transform().position();
    body.rotation = rigidbody.transform().rotation();
    body.velocity = rigidbody.velocity_;
    body.angularVelocity = rigidbody.angularVelocity_;
    rigidbody.slot_ = &body;
    impl_->bodies.push_back(std::move(owned));

    // Colliders below that now belong to this body leave the static world (or an outer body).
    auto adopt = [&](auto& self, GameObject& object) -> void {
        for (Collider* collider : object.getComponents<Collider>()) {
            if (collider->slot_ != nullptr && collider->attachedRigidbody() == &rigidbody) {
                impl_->detach(*collider->slot_);
                impl_->attach(*collider->slot_, false);
            }
        }
        for (int i = 0; i < object.transform().childCount(); ++i) {
            self(self, object.transform().child(i).gameObject());
        }
    };
    adopt(adopt, rigidbody.gameObject());
    impl_->configureBody(body, impl_->step);
    body.body->setLinearVelocity(toBullet(rigidbody.velocity_) * body.body->getLinearFactor());
    body.body->setAngularVelocity(toBullet(rigidbody.angularVelocity_) * body.body->getAngularFactor());
}

void PhysicsWorld::removeBody(Rigidbody& rigidbody) {
    BodySlot* body = rigidbody.slot_;
    if (body == nullptr) {
        return;
    }
    impl_->world->removeRigidBody(body->body.get());
    rigidbody.slot_ = nullptr;
    // Its colliders stay in the world: they join an outer body or become static.
    std::vector<ColliderSlot*> members = body->solids;
    members.insert(members.end(), body->triggers.begin(), body->triggers.end());
    for (ColliderSlot* slot : members) {
        impl_->detach(*slot);
    }
    auto& list = impl_->bodies;
    const std::size_t index = body->index;
    std::unique_ptr<BodySlot> gone = std::move(list[index]);
    if (index + 1 != list.size()) {
        list[index] = std::move(list.back());
        list[index]->index = index;
    }
    list.pop_back();
    for (ColliderSlot* slot : members) {
        impl_->attach(*slot);
    }
}

void PhysicsWorld::addJoint(SpringJoint& joint) {
    if (std::find(impl_->joints.begin(), impl_->joints.end(), &joint) == impl_->joints.end()) {
        impl_->joints.push_back(&joint);
    }
}

void PhysicsWorld::removeJoint(SpringJoint& joint) {
    std::erase(impl_->joints, &joint);
}

void PhysicsWorld::writeVelocity(Rigidbody& rigidbody) {
    BodySlot* body = rigidbody.slot_;
    if (body == nullptr) {
        return;
    }
    body->body->setLinearVelocity(toBullet(rigidbody.velocity_) * body->body->getLinearFactor());
    body->body->setAngularVelocity(toBullet(rigidbody.angularVelocity_) * body->body->getAngularFactor());
    rigidbody.velocity_ = fromBullet(body->body->getLinearVelocity());
    rigidbody.angularVelocity_ = fromBullet(body->body->getAngularVelocity());
    body->velocity = rigidbody.velocity_;
    body->angularVelocity = rigidbody.angularVelocity_;
}

void PhysicsWorld::physicsStep(Engine& /*engine*/, float seconds) {
    if (!(seconds > 0.0f)) {
        return;
    }
    Impl& impl = *impl_;
    impl.step = seconds;
    impl.pushColliders();
    impl.pushBodies(seconds);
    for (auto& body : impl.bodies) {
        impl.followTriggers(*body);
    }
    impl.applyJoints(seconds);
    for (auto& body : impl.bodies) {
        if (!body->kinematic) {
            btRigidBody& bt = *body->body;
            bt.setLinearVelocity(bt.getLinearVelocity() * body->linearKeep);
            bt.setAngularVelocity(bt.getAngularVelocity() * body->angularKeep);
        }
        body->incomingVelocity = fromBullet(body->body->getLinearVelocity());
    }
    impl.noteSweepStarts();
    impl.world->stepSimulation(seconds, 0, seconds);
    impl.stillTree.afterStep(*impl.broadphase);
    impl.sweepFastBodies();
    impl.writeBack();
    impl.findPairs();

    // The list's room is kept from step to step, so a step with events allocates nothing for the list.
    std::vector<PendingEvent> events = std::move(impl.stepEvents);
    events.clear();
    impl.inStep = true;
    impl.compare(impl.triggerPairs, impl.nextTriggerPairs, true, nullptr, events);
    impl.compare(impl.collisionPairs, impl.nextCollisionPairs, false, &impl.nextContactPoints, events);
    impl.contactPoints.swap(impl.nextContactPoints);
    impl.inStep = false;
    deliverEvents(events, &Impl::stillRegistered);
    impl.stepEvents = std::move(events);
}

void PhysicsWorld::sceneUnloading(Engine& /*engine*/) {
    impl_->unloading = true;
}

void PhysicsWorld::sceneLoaded(Engine& /*engine*/) {
    impl_->unloading = false;
}

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                           std::uint32_t layerMask, bool hitTriggers) const {
    const Vector3 unit = direction.normalized();
    if (unit == Vector3::Zero() || !finite(origin) || !finite(unit) || !(maxDistance > 0.0f)) {
        return false;
    }
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = toBullet(origin);
    const btVector3 to = toBullet(origin + unit * length);
    RayFilter filter;
    filter.layerMask = layerMask;
    filter.hitTriggers = hitTriggers;
    impl_->world->rayTest(from, to, filter);
    // Tested as Bullet's own ray test tests each object its broadphase finds on the way.
    const btTransform fromPose(btQuaternion::getIdentity(), from);
    const btTransform toPose(btQuaternion::getIdentity(), to);
    for (const ColliderSlot* slot : impl_->queryOnlyColliders) {
        if (filter.accepts(*slot)) {
            btCollisionWorld::rayTestSingle(fromPose, toPose, slot->object.get(), slot->shape.get(),
                                            slot->object->getWorldTransform(), filter);
        }
    }
    if (filter.hitSlot == nullptr) {
        return false;
    }
    const float fraction = filter.m_closestHitFraction;
    hit.point = fromBullet(from.lerp(to, fraction));
    hit.normal = fromBullet(filter.hitNormal).normalized();
    hit.distance = fraction * length;
    hit.collider = filter.hitSlot->collider;
    hit.rigidbody = filter.hitSlot->body != nullptr ? filter.hitSlot->body->rigidbody : nullptr;
    return true;
}

Collider* PhysicsWorld::pickCollider(Vector3 origin, Vector3 direction, float maxDistance) const {
    RaycastHit hit;
    return raycast(origin, direction, maxDistance, hit, kAllLayers, true) ? hit.collider : nullptr;
}

} // namespace orbit
