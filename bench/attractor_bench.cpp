// What mutual attraction costs per physics step: a cluster of N attractors, every one pulling every
// other (N × (N - 1) pulls a step, so the cost grows with the square of N), against the same N bodies
// stepped without attractors. The bodies carry no colliders, so contacts play no part and the cost stays
// the same however the cluster moves. Each iteration is one engine frame of exactly one fixed step:
// every attractor's FixedUpdate, then the world's step.
//
// The budget: a step with the largest playable cluster stays under 2 ms.

#include "BenchEngine.h"
#include "physics/Attractor.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <string>

namespace orbit {
namespace {

constexpr float kStep = 0.02f;

/// N bodies on a cubic lattice 3 m apart, without gravity; with attractors when asked.
std::unique_ptr<Engine> cluster(int count, bool attract) {
    auto engine = std::make_unique<Engine>();
    bench::addBenchSystems(*engine);
    const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        GameObject& object = engine->scene().createObject("Body" + std::to_string(i));
        object.transform().setPosition({3.0f * static_cast<float>(i % side),
                                        3.0f * static_cast<float>((i / side) % side),
                                        3.0f * static_cast<float>(i / (side * side))});
        Rigidbody& body = object.addComponent<Rigidbody>();
        body.useGravity = false;
        body.mass = 0.01f;
        if (attract) {
            object.addComponent<Attractor>().rb = body.ref<Rigidbody>();
        }
    }
    engine->frame(kStep); // starts everything and takes the first step
    return engine;
}

void stepCluster(benchmark::State& state, bool attract) {
    const int count = static_cast<int>(state.range(0));
    std::unique_ptr<Engine> engine = cluster(count, attract);
    for (auto _ : state) {
        engine->frame(kStep);
    }
    state.counters["pulls"] = attract ? static_cast<double>(count) * (count - 1) : 0.0;
}

void BM_StepWithAttractors(benchmark::State& state) {
    stepCluster(state, true);
}

void BM_StepBodiesOnly(benchmark::State& state) {
    stepCluster(state, false);
}

/// 10, 100 and 1,000, and the sizes between that find the largest cluster under 2 ms.
void clusterSizes(benchmark::internal::Benchmark* bench) {
    for (int count : {10, 100, 200, 250, 300, 400, 500, 700, 1000}) {
        bench->Arg(count);
    }
    bench->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_StepWithAttractors)->Apply(clusterSizes);
BENCHMARK(BM_StepBodiesOnly)->Apply(clusterSizes);

} // namespace
} // namespace orbit

BENCHMARK_MAIN();
