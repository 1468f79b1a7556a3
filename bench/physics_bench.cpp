// What our physics layer costs next to Bullet used on its own, on a world like a stretch of the track: one
// dynamic ball resting on the floor inside a trigger, and 300 static colliders of which 100 are triggers.
//
// Two Bullet worlds hold the same content:
//  - Plain: Bullet as one would use it without our layer: default world settings, static rigid bodies,
//    ghost objects for the triggers. This is the comparison the layer is held to.
//  - Mirror: the very objects our world creates (same shapes, broadphase groups, activation states,
//    world flags and the near callback that keeps trigger pairs out of the narrow phase), stepped
//    directly. Against it the difference is our bookkeeping alone: pose synchronisation, forces and
//    joints, write-back, trigger confirmation, contact pairs and events.
// Rays are cast with the same meaning everywhere (closest solid collider, triggers skipped) and test the
// same candidates: see ExactBoundsRay for why plain Bullet needs help with that.
// The program ends by printing each engine/Bullet ratio of medians (target against Mirror: at most 1.25).
// On a busy machine, interleave the repetitions so a burst of load falls on all three alike:
//   bench_physics_bench --benchmark_repetitions=20 --benchmark_enable_random_interleaving=true

#include "BenchEngine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <cstdio>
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

// The same groups and masks the engine's world uses (see PhysicsWorld.cpp).
constexpr int kGroupDynamic = 1 << 0;
constexpr int kGroupKinematic = 1 << 1;
constexpr int kGroupStatic = 1 << 2;
constexpr int kGroupTrigger = 1 << 3;
constexpr int kGroupBodyTrigger = 1 << 4;
constexpr int kMaskDynamic =
    kGroupDynamic | kGroupKinematic | kGroupStatic | kGroupTrigger | kGroupBodyTrigger;
constexpr int kMaskStatic = kGroupDynamic | kGroupBodyTrigger;
constexpr int kMaskTrigger = kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;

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

/// The layout as engine objects, through the components the game uses.
class EngineWorld {
public:
    EngineWorld() {
        bench::addBenchSystems(engine_);
        const Layout layout;
        Scene& scene = engine_.scene();
        for (const BoxSpec& spec : layout.solids) {
            GameObject& object = scene.createObject("Solid");
            object.transform().setPosition({spec.position.x(), spec.position.y(), spec.position.z()});
            object.addComponent<BoxCollider>().setSize({spec.size.x(), spec.size.y(), spec.size.z()});
        }
        for (const btVector3& position : layout.triggers) {
            GameObject& object = scene.createObject("Trigger");
            object.transform().setPosition({position.x(), position.y(), position.z()});
            auto& trigger = object.addComponent<SphereCollider>();
            trigger.setRadius(Layout::kTriggerRadius);
            trigger.setIsTrigger(true);
        }
        GameObject& ball = scene.createObject("Ball");
        ball.transform().setPosition({layout.ball.x(), layout.ball.y(), layout.ball.z()});
        ball.addComponent<SphereCollider>().setRadius(Layout::kBallRadius);
        ball.addComponent<Rigidbody>();
        world_ = PhysicsWorld::of(engine_);
        for (int i = 0; i < 50; ++i) { // settle the ball and let every size reach the world
            step();
        }
    }

    void step() { world_->physicsStep(engine_, kStep); }
    PhysicsWorld& world() { return *world_; }

private:
    Engine engine_;
    PhysicsWorld* world_ = nullptr;
};

/// The same content in Bullet as one would build it without our layer.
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
        for (auto& ghost : ghosts_) {
            world_.removeCollisionObject(ghost.get());
        }
        for (auto& body : statics_) {
            world_.removeRigidBody(body.get());
        }
    }

    void step() { world_.stepSimulation(kStep, 0, kStep); }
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
    std::unique_ptr<btRigidBody> ball_;
};

/// The objects our world builds, straight in Bullet.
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
            addStatic(std::make_unique<btSphereShape>(Layout::kTriggerRadius), position, true);
        }
        ballShape_ = std::make_unique<btSphereShape>(Layout::kBallRadius);
        ballCompound_ = std::make_unique<btCompoundShape>();
        ballCompound_->addChildShape(btTransform::getIdentity(), ballShape_.get());
        btVector3 inertia;
        ballShape_->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, ballCompound_.get(), inertia);
        info.m_startWorldTransform.setOrigin(layout.ball);
        ball_ = std::make_unique<btRigidBody>(info);
        ball_->setDamping(0, btScalar(1) - btPow(btScalar(1) / (1 + 0.05f * kStep), 1 / kStep));
        world_.addRigidBody(ball_.get(), kGroupDynamic, kMaskDynamic);
        ball_->forceActivationState(DISABLE_DEACTIVATION);
        for (int i = 0; i < 50; ++i) {
            step();
        }
    }

    ~MirrorBulletWorld() {
        world_.removeRigidBody(ball_.get());
        for (auto& object : objects_) {
            world_.removeCollisionObject(object.get());
        }
    }

    void step() { world_.stepSimulation(kStep, 0, kStep); }
    btDiscreteDynamicsWorld& world() { return world_; }

private:
    void addStatic(std::unique_ptr<btCollisionShape> shape, const btVector3& position, bool trigger) {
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
        shapes_.push_back(std::move(shape));
        objects_.push_back(std::move(object));
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::unique_ptr<btSphereShape> ballShape_;
    std::unique_ptr<btCompoundShape> ballCompound_;
    std::unique_ptr<btRigidBody> ball_;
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

/// Prints as usual and keeps, per benchmark, the median of its repetitions (or its one run without
/// repetitions) and its hits per batch, for the comparisons at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!(median || single) || run.iterations <= 0) {
                continue;
            }
            const std::string name = run.run_name.str();
            nanoseconds[name] = run.GetAdjustedRealTime();
            if (const auto hitCount = run.counters.find("hits per batch"); hitCount != run.counters.end()) {
                hits[name] = hitCount->second.value;
            }
        }
    }
    std::map<std::string, double> nanoseconds;
    std::map<std::string, double> hits;
};
} // namespace
} // namespace orbit

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    orbit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* engine, const char* bullet, const char* label) {
        const auto e = reporter.nanoseconds.find(engine);
        const auto b = reporter.nanoseconds.find(bullet);
        if (e != reporter.nanoseconds.end() && b != reporter.nanoseconds.end() && b->second > 0) {
            std::printf("%s: engine / Bullet = %.3f\n", label, e->second / b->second);
        }
    };
    // A ray ratio means something only when both sides hit the same things.
    for (const char* bullet : {"BM_RaycastsBulletPlain", "BM_RaycastsBulletMirror"}) {
        const auto e = reporter.hits.find("BM_RaycastsEngine");
        const auto b = reporter.hits.find(bullet);
        if (e != reporter.hits.end() && b != reporter.hits.end() && e->second != b->second) {
            std::printf("%s hits %.0f rays of %d, the engine %.0f: the ray ratio compares different work\n",
                        bullet, b->second, 1000, e->second);
        }
    }
    ratio("BM_StepEngine", "BM_StepBulletPlain", "one physics step, against plain Bullet");
    ratio("BM_StepEngine", "BM_StepBulletMirror", "one physics step, against the same objects");
    ratio("BM_RaycastsEngine", "BM_RaycastsBulletPlain", "1000 ray casts, against plain Bullet");
    ratio("BM_RaycastsEngine", "BM_RaycastsBulletMirror", "1000 ray casts, against the same objects");
    benchmark::Shutdown();
    return 0;
}
