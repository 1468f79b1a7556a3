// Cost of preparing a mesh for outlines: the smooth normals of the game's largest mesh (the registered
// mesh with the most vertices), as an outline computes them when it is created without baked normals.

#include "BenchEngine.h"
#include "effects/OutlineMeshes.h"
#include "platform/render/MeshLibrary.h"
#include "platform/scene/Engine.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace orbit {
namespace {

void BM_SmoothNormalsOfTheLargestMesh(benchmark::State& state) {
    Engine engine;
    bench::addBenchSystems(engine);
    MeshLibrary& library = MeshLibrary::of(engine);
    std::shared_ptr<Mesh> largest;
    for (const std::string& name : MeshLibrary::registeredNames()) {
        std::shared_ptr<Mesh> mesh = library.find(name);
        if (mesh != nullptr && (largest == nullptr || mesh->vertexCount() > largest->vertexCount())) {
            largest = mesh;
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(computeSmoothNormals(*largest));
    }
    state.SetLabel(largest->name() + ", " + std::to_string(largest->vertexCount()) + " vertices");
}
BENCHMARK(BM_SmoothNormalsOfTheLargestMesh)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace orbit

BENCHMARK_MAIN();
