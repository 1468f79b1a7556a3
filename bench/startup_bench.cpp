// Start-up and scene reloads, as a player meets them: the headless runner from process start to its first
// frame of "Main", and "Main" loaded again and again as every restart of a run does. Figures are CPU time
// in microseconds; each benchmark is one series, so they are counters:
//
// - BM_SimProcessToFirstFrame: the runner's own process (`orbitsling-sim --scene Main --frames 1`),
//   user plus system CPU, median and worst of the series. Target: at most 5000.
// - BM_ReloadMain: one load of "Main" over the loaded "Main" with its first frame, median and 99th
//   percentile. Target: p99 at most 3000.

#include "BenchEngine.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orbit {
namespace {

double threadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[index];
}

std::filesystem::path simPath() {
    // The benchmarks live in build/<preset>/bench, the runner in build/<preset>/src/app.
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "src" / "app" /
           "orbitsling-sim";
}

/// CPU microseconds (user plus system) of one run of the runner, or a negative value when it failed.
/// posix_spawn starts it without copying this process first: a forked copy of the benchmark would be
/// torn down again by the exec, and that teardown would count as the runner's time.
double runSimOnce(const std::filesystem::path& sim) {
    const std::string program = sim.string();
    std::vector<std::string> args = {program, "--scene", "Main", "--frames", "1", "--log", "/dev/null"};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    auto micro = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec);
    };
    return micro(usage.ru_utime) + micro(usage.ru_stime);
}

void BM_SimProcessToFirstFrame(benchmark::State& state) {
    const std::filesystem::path sim = simPath();
    std::vector<double> cpu;
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            const double used = runSimOnce(sim);
            if (used < 0) {
                state.SkipWithError("the headless runner did not run");
                return;
            }
            cpu.push_back(used);
        }
    }
    state.counters["median_cpu_us"] = percentile(cpu, 0.5);
    state.counters["max_cpu_us"] = percentile(cpu, 1.0);
}
BENCHMARK(BM_SimProcessToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReloadMain(benchmark::State& state) {
    Engine engine;
    bench::addBenchSystems(engine);
    if (!engine.scenes().loadNow("Main")) {
        state.SkipWithError("the scene Main does not load");
        return;
    }
    engine.frame(1.0f / 60.0f);
    std::vector<double> cpu;
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) {
            const double before = threadCpuMicroseconds();
            engine.scenes().reloadActiveScene();
            engine.frame(1.0f / 60.0f);
            cpu.push_back(threadCpuMicroseconds() - before);
        }
    }
    state.counters["median_cpu_us"] = percentile(cpu, 0.5);
    state.counters["p99_cpu_us"] = percentile(cpu, 0.99);
}
BENCHMARK(BM_ReloadMain)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orbit

BENCHMARK_MAIN();
