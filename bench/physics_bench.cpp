// What our physics layer costs next to Bullet used on its own, on a world like a stretch of the track as
// the game plays it: every step something moves. 200 solid statics (floor tiles and walls), 100 pickups
// (sphere triggers) that all spin about their vertical axis as the game's pickups do, four kinematic gates
// that code slides across the track, and one dynamic ball whose velocity code sets each step, as the
// rocket's is, so that it runs down the track through the pickups and is put back at the start at its end.
// In the game's "Main" a run has about 13 spinning pickups, 2 still triggers and 23 solid statics live at
// once, with one dynamic body: moved colliders to still ones about 1 to 2, as here.
//
// Two Bullet worlds hold the same content and make the same moves:
//  - Plain: Bullet as one would use it without our layer: default world settings, static rigid bodies,
//    ghost objects for the triggers moved by setting their transform, kinematic bodies moved the same way.
//    The ray ratio is held against it.
//  - Mirror: the very objects our world creates (same shapes, broadphase groups, activation states,
//    world flags and the near callback that keeps trigger pairs out of the narrow phase), moved by the
//    same Bullet calls our world makes for a moved collider or body, its tree of still objects rebuilt
//    when our world's is, and stepped directly: the Bullet work our world triggers. Against it the difference
//    is our own work: finding what moved and pushing it, forces and joints, write-back, trigger confirmation,
//    contact pairs and events.
// Rays are cast with the same meaning everywhere (closest solid collider, triggers skipped) and test the
// same candidates: see ExactBoundsRay for why plain Bullet needs help with that.
//
// The program ends by printing, from CPU time, each comparison with its spread over the repetitions: the
// engine's own work over the Bullet work it triggers ((engine - mirror) / mirror, target at most 0.25) and
// engine rays over plain Bullet's (target at most 1.1). Repetitions are interleaved so a burst of load falls
// on all alike; without a --benchmark_repetitions of its own it runs 10. (The ratios need every repetition:
// leave out --benchmark_report_aggregates_only.)

#include "BenchEngine.h"
#include "platform/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/detail/BroadphaseGroups.h"
#include "platform/physics/detail/StillTreeUpkeep.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace orbit {
namespace {

constexpr float kStep = 0.02f;
constexpr int kFloorTiles = 20; // 30 m tiles, as the track is laid
constexpr int kWalls = 180;     // with the tiles, 200 solid statics
constexpr int kTriggers = 100;  // spheres along the middle of the track
constexpr int kRays = 1000;
constexpr float kRayLength = 50.0f;

// The engine's world's broadphase groups and masks.
using namespace physics_detail;

// The moves, the same in every world.
constexpr float kSpinDegreesPerStep = 120.0f * kStep; // a pickup's turn, as the game's pickups turn
constexpr int kGates = 4;
constexpr float kGateHalfSize = 1.0f;
constexpr float kBallSpeed = 11.0f; // m/s down the track, about the rocket's
constexpr float kTrackEnd = 590.0f; // where the ball is put back at the start

/// Where gate `gate` stands at step `step`: sliding across the track and back.
btVector3 gatePosition(int gate, std::uint64_t step) {
    const float t = static_cast<float>(step) * kStep;
    return {4.0f * std::sin(1.5f * t + static_cast<float>(gate)), 1.5f,
            150.0f * static_cast<float>(gate) + 75.0f};
}

// As the engine's world does: Bullet makes no contacts for pairs with a trigger.
void solidPairsOnly(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->hasContactResponse() && b->hasContactResponse()) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }
}

struct BoxSpec {
    btVector3 position;
    btVector3 size;
};

struct Layout {
    std::vector<BoxSpec> solids;
    std::vector<btVector3> triggers;
    static constexpr float kTriggerRadius = 1.0f;
    static constexpr float kBallRadius = 0.5f;
    btVector3 ball{0, kBallRadius, 0};

    Layout() {
        for (int i = 0; i < kFloorTiles; ++i) {
            solids.push_back({{0, -0.5f, 30.0f * static_cast<float>(i) + 10.0f}, {20, 1, 30}});
        }
        for (int i = 0; i < kWalls; ++i) {
            const float side = i % 2 == 0 ? -6.0f : 6.0f;
            solids.push_back({{side, 1.5f, 3.3f * static_cast<float>(i)}, {1, 3, 2.5f}});
        }
        for (int i = 0; i < kTriggers; ++i) {
            triggers.push_back({0, 1, 6.0f * static_cast<float>(i)});
        }
    }
};

struct Ray {
    btVector3 from;
    btVector3 to;
};

std::vector<Ray> makeRays() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> along(0, 600);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::vector<Ray> rays;
    for (int i = 0; i < kRays; ++i) {
        const btVector3 from(unit(random) * 4, 1 + unit(random), along(random));
        btVector3 direction(unit(random), unit(random) * 0.3f, unit(random));
        direction.normalize();
        rays.push_back({from, from + direction * kRayLength});
    }
    return rays;
}

/// The layout as engine objects, through the components the game uses, moved as the game moves them.
class EngineWorld {
public:
    EngineWorld() {
        bench::addBenchSystems(engine_);
        const Layout layout;
        Scene& scene = engine_.scene();
        for (const BoxSpec& spec : layout.solids) {
            GameObject& object = scene.createObject("Solid");
            object.transform().setPosition(fromBt(spec.position));
            object.addComponent<BoxCollider>().setSize(fromBt(spec.size));
        }
        for (const btVector3& position : layout.triggers) {
            GameObject& object = scene.createObject("Pickup");
            object.transform().setPosition(fromBt(position));
            auto& trigger = object.addComponent<SphereCollider>();
            trigger.setRadius(Layout::kTriggerRadius);
            trigger.setIsTrigger(true);
            pickups_.push_back(&object.transform());
        }
        for (int gate = 0; gate < kGates; ++gate) {
            GameObject& object = scene.createObject("Gate");
            object.transform().setPosition(fromBt(gatePosition(gate, 0)));
            object.addComponent<BoxCollider>().setSize(Vector3::One() * (2 * kGateHalfSize));
            object.addComponent<Rigidbody>().isKinematic = true;
            gates_.push_back(&object.transform());
        }
        GameObject& ball = scene.createObject("Ball");
        ball.transform().setPosition(fromBt(layout.ball));
        ball.addComponent<SphereCollider>().setRadius(Layout::kBallRadius);
        ball_ = &ball.addComponent<Rigidbody>();
        world_ = PhysicsWorld::of(engine_);
        for (int i = 0; i < 50; ++i) { // settle the ball and let every size reach the world
            step();
        }
    }

    void step() {
        ++steps_;
        for (Transform* pickup : pickups_) {
            pickup->rotateInPlace(spin_);
        }
        for (int gate = 0; gate < kGates; ++gate) {
            gates_[static_cast<std::size_t>(gate)]->setPosition(fromBt(gatePosition(gate, steps_)));
        }
        Transform& ball = ball_->transform();
        if (ball.position().z > kTrackEnd) {
            ball.setPosition(fromBt(Layout().ball));
        }
        ball_->setVelocity({0, ball_->velocity().y, kBallSpeed});
        world_->physicsStep(engine_, kStep);
    }
    PhysicsWorld& world() { return *world_; }

private:
    static Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

    Engine engine_;
    PhysicsWorld* world_ = nullptr;
    std::vector<Transform*> pickups_;
    std::vector<Transform*> gates_;
    Rigidbody* ball_ = nullptr;
    Quaternion spin_ = Quaternion::AngleAxis(kSpinDegreesPerStep, Vector3::Up());
    std::uint64_t steps_ = 0;
};

const btQuaternion kSpin(btVector3(0, 1, 0), kSpinDegreesPerStep* SIMD_RADS_PER_DEG);

/// The same content in Bullet as one would build it without our layer, making the same moves.
class PlainBulletWorld {
public:
    PlainBulletWorld()
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        broadphase_.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs_);
        world_.setGravity({0, -9.81f, 0});
        const Layout layout;
        for (const BoxSpec& spec : layout.solids) {
            shapes_.push_back(std::make_unique<btBoxShape>(spec.size * 0.5f));
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes_.back().get());
            info.m_startWorldTransform.setOrigin(spec.position);
            statics_.push_back(std::make_unique<btRigidBody>(info));
            world_.addRigidBody(statics_.back().get());
        }
        for (const btVector3& position : layout.triggers) {
            shapes_.push_back(std::make_unique<btSphereShape>(Layout::kTriggerRadius));
            auto ghost = std::make_unique<btGhostObject>();
            ghost->setCollisionShape(shapes_.back().get());
            ghost->setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
            ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Ghosts only need to see the moving bodies, which Bullet puts in the default group.
            world_.addCollisionObject(ghost.get(), btBroadphaseProxy::SensorTrigger,
                                      btBroadphaseProxy::DefaultFilter);
            ghosts_.push_back(std::move(ghost));
        }
        for (int gate = 0; gate < kGates; ++gate) {
            shapes_.push_back(std::make_unique<btBoxShape>(btVector3(1, 1, 1) * kGateHalfSize));
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes_.back().get());
            info.m_startWorldTransform.setOrigin(gatePosition(gate, 0));
            auto body = std::make_unique<btRigidBody>(info);
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->forceActivationState(DISABLE_DEACTIVATION);
            world_.addRigidBody(body.get());
            gates_.push_back(std::move(body));
        }
        shapes_.push_back(std::make_unique<btSphereShape>(Layout::kBallRadius));
        btVector3 inertia;
        shapes_.back()->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes_.back().get(), inertia);
        info.m_startWorldTransform.setOrigin(layout.ball);
        ball_ = std::make_unique<btRigidBody>(info);
        ball_->setDamping(0, btScalar(1) - btPow(btScalar(1) / (1 + 0.05f * kStep), 1 / kStep));
        world_.addRigidBody(ball_.get());
        ball_->forceActivationState(DISABLE_DEACTIVATION);
        for (int i = 0; i < 50; ++i) {
            step();
        }
    }

    ~PlainBulletWorld() {
        world_.removeRigidBody(ball_.get());
        for (auto& gate : gates_) {
            world_.removeRigidBody(gate.get());
        }
        for (auto& ghost : ghosts_) {
            world_.removeCollisionObject(ghost.get());
        }
        for (auto& body : statics_) {
            world_.removeRigidBody(body.get());
        }
    }
    PlainBulletWorld(const PlainBulletWorld&) = delete;
    PlainBulletWorld& operator=(const PlainBulletWorld&) = delete;

    void step() {
        ++steps_;
        for (auto& ghost : ghosts_) {
            btTransform& pose = ghost->getWorldTransform();
            pose.setRotation(kSpin * pose.getRotation());
        }
        for (int gate = 0; gate < kGates; ++gate) {
            gates_[static_cast<std::size_t>(gate)]->getWorldTransform().setOrigin(gatePosition(gate, steps_));
        }
        if (ball_->getWorldTransform().getOrigin().z() > kTrackEnd) {
            ball_->setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), Layout().ball));
        }
        ball_->setLinearVelocity({0, ball_->getLinearVelocity().y(), kBallSpeed});
        world_.stepSimulation(kStep, 0, kStep);
    }
    btDiscreteDynamicsWorld& world() { return world_; }

private:
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btGhostPairCallback ghostPairs_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> statics_;
    std::vector<std::unique_ptr<btGhostObject>> ghosts_;
    std::vector<std::unique_ptr<btRigidBody>> gates_;
    std::unique_ptr<btRigidBody> ball_;
    std::uint64_t steps_ = 0;
};

/// The objects our world builds, straight in Bullet, moved by the Bullet calls our world makes.
class MirrorBulletWorld {
public:
    MirrorBulletWorld()
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        dispatcher_.setNearCallback(&solidPairsOnly);
        world_.setForceUpdateAllAabbs(false);
        world_.setGravity({0, -9.81f, 0});
        const Layout layout;
        for (const BoxSpec& spec : layout.solids) {
            auto shape = std::make_unique<btBoxShape>(spec.size * 0.5f);
            addStatic(std::move(shape), spec.position, false);
        }
        for (const btVector3& position : layout.triggers) {
            Pickup pickup;
            pickup.object =
                addStatic(std::make_unique<btSphereShape>(Layout::kTriggerRadius), position, true);
            pickups_.push_back(pickup);
        }
        for (int gate = 0; gate < kGates; ++gate) {
            gates_.push_back(addBody(std::make_unique<btBoxShape>(btVector3(1, 1, 1) * kGateHalfSize),
                                     gatePosition(gate, 0), true));
        }
        ball_ = addBody(std::make_unique<btSphereShape>(Layout::kBallRadius), layout.ball, false);
        for (int i = 0; i < 50; ++i) {
            step();
        }
    }

    ~MirrorBulletWorld() {
        for (auto& body : bodies_) {
            world_.removeRigidBody(body.get());
        }
        for (auto& object : objects_) {
            world_.removeCollisionObject(object.get());
        }
    }
    MirrorBulletWorld(const MirrorBulletWorld&) = delete;
    MirrorBulletWorld& operator=(const MirrorBulletWorld&) = delete;

    void step() {
        ++steps_;
        // A moved collider on no body: a new pose, and its bounds refreshed in the broadphase when they
        // changed (a sphere turning about its centre keeps them).
        for (Pickup& pickup : pickups_) {
            btTransform pose = pickup.object->getWorldTransform();
            pose.setRotation(kSpin * pose.getRotation());
            pickup.object->setWorldTransform(pose);
            btVector3 low;
            btVector3 high;
            pickup.object->getCollisionShape()->getAabb(pose, low, high);
            if (!pickup.boundsPushed || low != pickup.low || high != pickup.high) {
                pickup.low = low;
                pickup.high = high;
                pickup.boundsPushed = true;
                world_.updateSingleAabb(pickup.object);
                stillTree_.touched();
            }
        }
        // A moved body: its centre of mass put at the new pose.
        for (int gate = 0; gate < kGates; ++gate) {
            gates_[static_cast<std::size_t>(gate)]->setCenterOfMassTransform(
                btTransform(btQuaternion::getIdentity(), gatePosition(gate, steps_)));
        }
        if (ball_->getWorldTransform().getOrigin().z() > kTrackEnd) {
            ball_->setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), Layout().ball));
        }
        ball_->setLinearVelocity({0, ball_->getLinearVelocity().y(), kBallSpeed});
        world_.stepSimulation(kStep, 0, kStep);
        stillTree_.afterStep(broadphase_);
    }
    btDiscreteDynamicsWorld& world() { return world_; }

private:
    btCollisionObject* addStatic(std::unique_ptr<btCollisionShape> shape, const btVector3& position,
                                 bool trigger) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (trigger) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        object->setCollisionFlags(flags);
        if (trigger) {
            world_.addCollisionObject(object.get(), kGroupTrigger, kMaskTrigger);
        } else {
            world_.addCollisionObject(object.get(), kGroupStatic, kMaskStatic);
        }
        object->forceActivationState(ISLAND_SLEEPING);
        stillTree_.touched();
        shapes_.push_back(std::move(shape));
        objects_.push_back(std::move(object));
        return objects_.back().get();
    }

    /// A body as our world builds one: its shape inside a compound, never sleeping.
    btRigidBody* addBody(std::unique_ptr<btCollisionShape> shape, const btVector3& position, bool kinematic) {
        auto compound = std::make_unique<btCompoundShape>();
        compound->addChildShape(btTransform::getIdentity(), shape.get());
        btVector3 inertia(0, 0, 0);
        if (!kinematic) {
            shape->calculateLocalInertia(1, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : 1, nullptr, compound.get(), inertia);
        info.m_startWorldTransform.setOrigin(position);
        auto body = std::make_unique<btRigidBody>(info);
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            world_.addRigidBody(body.get(), kGroupKinematic, kMaskKinematic);
        } else {
            body->setDamping(0, btScalar(1) - btPow(btScalar(1) / (1 + 0.05f * kStep), 1 / kStep));
            world_.addRigidBody(body.get(), kGroupDynamic, kMaskDynamic);
        }
        body->forceActivationState(DISABLE_DEACTIVATION);
        shapes_.push_back(std::move(shape));
        shapes_.push_back(std::move(compound));
        bodies_.push_back(std::move(body));
        return bodies_.back().get();
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    StillTreeUpkeep stillTree_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    /// A pickup's object and the bounds last pushed to the broadphase.
    struct Pickup {
        btCollisionObject* object = nullptr;
        btVector3 low{0, 0, 0};
        btVector3 high{0, 0, 0};
        bool boundsPushed = false;
    };
    std::vector<Pickup> pickups_;
    std::vector<btRigidBody*> gates_;
    btRigidBody* ball_ = nullptr;
    std::uint64_t steps_ = 0;
};

void BM_StepEngine(benchmark::State& state) {
    EngineWorld world;
    for (auto _ : state) {
        world.step();
    }
}
BENCHMARK(BM_StepEngine);

template <typename World> void BM_StepBullet(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        world.step();
    }
}
BENCHMARK(BM_StepBullet<PlainBulletWorld>)->Name("BM_StepBulletPlain");
BENCHMARK(BM_StepBullet<MirrorBulletWorld>)->Name("BM_StepBulletMirror");

void BM_RaycastsEngine(benchmark::State& state) {
    EngineWorld world;
    const std::vector<Ray> rays = makeRays();
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& ray : rays) {
            RaycastHit hit;
            const btVector3 d = ray.to - ray.from;
            hits += world.world().raycast({ray.from.x(), ray.from.y(), ray.from.z()}, {d.x(), d.y(), d.z()},
                                          kRayLength, hit)
                        ? 1
                        : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits per batch"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastsEngine);

/// The closest solid hit; triggers (no contact response) are skipped as the engine's ray filter skips them.
struct SolidRay : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse() &&
               ClosestRayResultCallback::needsCollision(proxy);
    }
};

/// Bullet's convex ray test against a box is approximate near its edges: it reports hits on the plane of
/// a face up to about a metre beyond the face's edge on the 30 m floor tiles here. Which of those false
/// hits a ray gets depends on the broadphase alone: the engine's statics and the mirror's keep the exact
/// bounds of their shapes, while plain Bullet refreshes every static's bounds each step, widened by the
/// contact threshold, and its tree keeps them widened by its own margin too; 4 of the 1000 rays pass its
/// broadphase only so and meet a tile's plane past its edge. Testing the ray against the shape's exact
/// bounds, as the other two worlds' trees do, makes plain Bullet test the same candidates.
struct ExactBoundsRay : SolidRay {
    using SolidRay::SolidRay;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!SolidRay::needsCollision(proxy)) {
            return false;
        }
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        btVector3 low;
        btVector3 high;
        object->getCollisionShape()->getAabb(object->getWorldTransform(), low, high);
        btScalar fraction = 1;
        btVector3 normal;
        return btRayAabb(m_rayFromWorld, m_rayToWorld, low, high, fraction, normal);
    }
};

template <typename World, typename Callback> void BM_RaycastsBullet(benchmark::State& state) {
    World world;
    const std::vector<Ray> rays = makeRays();
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& ray : rays) {
            Callback result(ray.from, ray.to);
            world.world().rayTest(ray.from, ray.to, result);
            hits += result.hasHit() ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits per batch"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastsBullet<PlainBulletWorld, ExactBoundsRay>)->Name("BM_RaycastsBulletPlain");
BENCHMARK(BM_RaycastsBullet<MirrorBulletWorld, SolidRay>)->Name("BM_RaycastsBulletMirror");

/// Keeps, per benchmark, the CPU time of each repetition (in order, so that runs interleaved with each
/// other pair up) and its hits per batch, for the comparisons at the end; prints the aggregates of
/// repeated runs only, and single runs as they come.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1) {
                shown.push_back(run);
            }
        }
        if (!shown.empty()) {
            ConsoleReporter::ReportRuns(shown);
        }
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0) {
                continue;
            }
            const std::string name = run.run_name.str();
            cpuNanoseconds[name].push_back(run.GetAdjustedCPUTime());
            if (const auto hitCount = run.counters.find("hits per batch"); hitCount != run.counters.end()) {
                hits[name] = hitCount->second.value;
            }
        }
    }
    std::map<std::string, std::vector<double>> cpuNanoseconds;
    std::map<std::string, double> hits;
};

/// Prints the median of `ratios` with their spread: lowest and highest, and the spread's half-width
/// around the median as a share of it.
void printRatios(const char* label, std::vector<double> ratios, const char* target) {
    if (ratios.empty()) {
        return;
    }
    std::sort(ratios.begin(), ratios.end());
    const std::size_t n = ratios.size();
    const double median = n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    std::printf("%s: %.3f (median of %zu repetitions, lowest %.3f, highest %.3f; target %s)\n", label, median,
                n, ratios.front(), ratios.back(), target);
}

} // namespace
} // namespace orbit

int main(int argc, char** argv) {
    // Ten interleaved repetitions unless asked otherwise: a ratio needs its spread.
    std::vector<char*> args(argv, argv + argc);
    const bool repetitionsGiven = std::any_of(args.begin(), args.end(), [](const char* arg) {
        return std::strncmp(arg, "--benchmark_repetitions", 23) == 0;
    });
    static char repetitions[] = "--benchmark_repetitions=10";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    if (!repetitionsGiven) {
        args.push_back(repetitions);
        args.push_back(interleaving);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    orbit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& cpu = reporter.cpuNanoseconds;
    // Pairs the repetitions of two benchmarks in order and maps each pair to a ratio.
    auto ratios = [&](const char* engine, const char* bullet, auto&& ratioOf) {
        std::vector<double> found;
        const auto e = cpu.find(engine);
        const auto b = cpu.find(bullet);
        if (e == cpu.end() || b == cpu.end()) {
            return found;
        }
        for (std::size_t i = 0; i < std::min(e->second.size(), b->second.size()); ++i) {
            if (b->second[i] > 0) {
                found.push_back(ratioOf(e->second[i], b->second[i]));
            }
        }
        return found;
    };
    const auto share = [](double engine, double bullet) { return engine / bullet; };
    const auto ownOverTriggered = [](double engine, double bullet) { return (engine - bullet) / bullet; };
    // A ray ratio means something only when both sides hit the same things.
    for (const char* bullet : {"BM_RaycastsBulletPlain", "BM_RaycastsBulletMirror"}) {
        const auto e = reporter.hits.find("BM_RaycastsEngine");
        const auto b = reporter.hits.find(bullet);
        if (e != reporter.hits.end() && b != reporter.hits.end() && e->second != b->second) {
            std::printf("%s hits %.0f rays of %d, the engine %.0f: the ray ratio compares different work\n",
                        bullet, b->second, orbit::kRays, e->second);
        }
    }
    std::printf("From CPU time:\n");
    orbit::printRatios("one physics step, the engine's own work over the Bullet work it triggers",
                       ratios("BM_StepEngine", "BM_StepBulletMirror", ownOverTriggered), "at most 0.25");
    orbit::printRatios("one physics step, engine over plain Bullet making the same moves",
                       ratios("BM_StepEngine", "BM_StepBulletPlain", share), "none, for reference");
    orbit::printRatios("1000 ray casts, engine over plain Bullet",
                       ratios("BM_RaycastsEngine", "BM_RaycastsBulletPlain", share), "at most 1.1");
    orbit::printRatios("1000 ray casts, engine over the same objects",
                       ratios("BM_RaycastsEngine", "BM_RaycastsBulletMirror", share), "none, for reference");
    benchmark::Shutdown();
    return 0;
}
