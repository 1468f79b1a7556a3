// What our physics layer costs on top of Bullet, on a world like a stretch of the track: one dynamic ball
// resting on the floor inside a trigger, and 300 static colliders of which 100 are triggers.
//
// The plain Bullet side holds the very objects our world creates (same shapes, broadphase groups,
// activation states and world flags) and is stepped or ray-cast directly, so the difference is our
// layer: pose synchronisation, forces and joints, write-back, trigger confirmation, contact-pair
// bookkeeping and event delivery for steps; filtering and result translation for rays.
// The program ends by printing each engine/Bullet ratio (target: at most 1.25).

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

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
constexpr int kWalls = 199;    // plus the floor: 200 solid statics
constexpr int kTriggers = 100; // spheres along the middle of the track
constexpr int kRays = 1000;
constexpr float kRayLength = 50.0f;

// The same groups the engine's world uses (see PhysicsWorld.cpp).
constexpr int kGroupDynamic = 1 << 0;
constexpr int kGroupStatic = 1 << 2;
constexpr int kGroupTrigger = 1 << 3;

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
        solids.push_back({{0, -0.5f, 300}, {20, 1, 620}});
        for (int i = 0; i < kWalls; ++i) {
            const float side = i % 2 == 0 ? -6.0f : 6.0f;
            solids.push_back({{side, 1.5f, 3.0f * static_cast<float>(i)}, {1, 3, 2.5f}});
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
        const Layout layout;
        Scene& scene = engine_.scene();
        for (const BoxSpec& spec : layout.solids) {
            GameObject& object = scene.createObject("Solid");
            object.transform().setPosition({spec.position.x(), spec.position.y(), spec.position.z()});
            object.addComponent<BoxCollider>().size = {spec.size.x(), spec.size.y(), spec.size.z()};
        }
        for (const btVector3& position : layout.triggers) {
            GameObject& object = scene.createObject("Trigger");
            object.transform().setPosition({position.x(), position.y(), position.z()});
            auto& trigger = object.addComponent<SphereCollider>();
            trigger.radius = Layout::kTriggerRadius;
            trigger.isTrigger = true;
        }
        GameObject& ball = scene.createObject("Ball");
        ball.transform().setPosition({layout.ball.x(), layout.ball.y(), layout.ball.z()});
        ball.addComponent<SphereCollider>().radius = Layout::kBallRadius;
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

/// The same content straight in Bullet.
class BulletWorld {
public:
    BulletWorld()
        : dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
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
        world_.addRigidBody(ball_.get(), kGroupDynamic, kGroupDynamic | 2 | kGroupStatic);
        ball_->forceActivationState(DISABLE_DEACTIVATION);
        for (int i = 0; i < 50; ++i) {
            step();
        }
    }

    ~BulletWorld() {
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
            world_.addCollisionObject(object.get(), kGroupTrigger, 0);
        } else {
            world_.addCollisionObject(object.get(), kGroupStatic, kGroupDynamic);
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

void BM_StepBullet(benchmark::State& state) {
    BulletWorld world;
    for (auto _ : state) {
        world.step();
    }
}
BENCHMARK(BM_StepBullet);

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

void BM_RaycastsBullet(benchmark::State& state) {
    BulletWorld world;
    const std::vector<Ray> rays = makeRays();
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& ray : rays) {
            btCollisionWorld::ClosestRayResultCallback result(ray.from, ray.to);
            result.m_collisionFilterGroup = kGroupDynamic; // what static proxies accept; triggers accept none
            world.world().rayTest(ray.from, ray.to, result);
            hits += result.hasHit() ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits per batch"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastsBullet);

/// Prints as usual and keeps each run's time per iteration, for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.iterations > 0) {
                nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> nanoseconds;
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
            std::printf("%s: engine / Bullet = %.3f (target <= 1.25)\n", label, e->second / b->second);
        }
    };
    ratio("BM_StepEngine", "BM_StepBullet", "one physics step");
    ratio("BM_RaycastsEngine", "BM_RaycastsBullet", "1000 ray casts");
    benchmark::Shutdown();
    return 0;
}
