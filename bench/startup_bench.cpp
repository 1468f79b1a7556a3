// Start-up and scene reloads, as a player meets them: the headless runner from process start to its first
// frame of "Main", and "Main" loaded again and again as every restart of a run does. Figures are CPU time
// in microseconds; each benchmark is one series, so they are counters:
//
// - BM_SimProcessToFirstFrame: the runner's own process (`orbitsling-sim --scene Main --frames 1`), from
//   its start to the end of its first frame as the runner reports it (`--print-cpu`), median and worst of
//   the series. Target: at most 5000. The whole process, its exit included, is shown beside it.
// - BM_ReloadMain: one load of "Main" over the loaded "Main" with its first frame, median and 99th
//   percentile. Target: p99 at most 3000.

#include "BenchEngine.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <string_view>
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

struct SimCpu {
    double toFirstFrame = -1; ///< as the runner saw it once its one frame had run
    double wholeProcess = -1; ///< user plus system, exit included
};

/// One run of the runner, or negative times when it failed. posix_spawn starts it without copying this
/// process first: a forked copy of the benchmark would be torn down again by the exec, and that teardown
/// would count as the runner's time.
SimCpu runSimOnce(const std::filesystem::path& sim) {
    const std::string program = sim.string();
    std::vector<std::string> args = {program, "--scene", "Main",      "--frames",
                                     "1",     "--log",   "/dev/null", "--print-cpu"};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    int printed[2] = {-1, -1};
    if (pipe(printed) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, printed[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, printed[0]);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(printed[1]);
    std::string output;
    std::array<char, 256> block{};
    for (ssize_t got = 0; spawned == 0 && (got = read(printed[0], block.data(), block.size())) > 0;) {
        output.append(block.data(), static_cast<std::size_t>(got));
    }
    close(printed[0]);
    int status = 0;
    rusage usage{};
    if (spawned != 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return {};
    }
    auto micro = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec);
    };
    SimCpu cpu;
    cpu.wholeProcess = micro(usage.ru_utime) + micro(usage.ru_stime);
    constexpr std::string_view kLine = "cpu_us_after_frames ";
    if (const std::size_t at = output.find(kLine); at != std::string::npos) {
        cpu.toFirstFrame = std::strtod(output.c_str() + at + kLine.size(), nullptr);
    }
    return cpu;
}

void BM_SimProcessToFirstFrame(benchmark::State& state) {
    const std::filesystem::path sim = simPath();
    std::vector<double> toFirstFrame;
    std::vector<double> wholeProcess;
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            const SimCpu used = runSimOnce(sim);
            if (used.toFirstFrame < 0 || used.wholeProcess < 0) {
                state.SkipWithError("the headless runner did not run");
                return;
            }
            toFirstFrame.push_back(used.toFirstFrame);
            wholeProcess.push_back(used.wholeProcess);
        }
    }
    state.counters["median_cpu_us"] = percentile(toFirstFrame, 0.5);
    state.counters["max_cpu_us"] = percentile(toFirstFrame, 1.0);
    state.counters["median_process_cpu_us"] = percentile(wholeProcess, 0.5);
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
