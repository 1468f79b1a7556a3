// A whole run of "Main" as `orbitsling-sim --autoplay` plays it: the headless runner at 60 frames a
// second, the bot flying, the backend offline. Each benchmark is one long run, so the figures are counters:
//
// - BM_AutoplayFiveMinutes: CPU time of every frame (the bot's look and the engine's frame) over five
//   minutes of game time: median, 99th percentile and mean in microseconds, and the most scene objects
//   alive at once.
// - BM_AutoplayThirtyMinutes: resident memory after one minute and after thirty minutes of game time, in
//   KiB. The run must not die on the way; `died_at_frame` is 0 when it did not.
// - BM_AutoplayMillionFrames: whether a frame stays as cheap as the run goes on: the mean CPU time of a
//   frame over the first 18,000 frames (five minutes), over 180,000 and over the whole million, and the
//   ratio of the whole run's mean to the first five minutes' (`long_over_first`; flat is 1). The CPU clock
//   is read at those marks only, so reading it costs the frames nothing.
// - BM_AutoplayAllocations: heap allocations (operator new and Bullet's allocations) once the run is under
//   way, counted over the five minutes after the first five (by then the log has filled and reuses the
//   room of the lines it drops): in all, per frame, and how many frames made any. A steady-state frame
//   should make none; a frame that lays a new track tile makes some.

#include "BenchEngine.h"
#include "app/sim/Autoplay.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Services.h"
#include "run/PointTrigger.h"
#include "run/WallTouch.h"
#include "services/OfflineBackend.h"

#include <LinearMath/btAlignedAllocator.h>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <new>
#include <numeric>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {

/// Calls of operator new in this process; counting is on only while a benchmark measures.
std::atomic<std::uint64_t> allocations{0};
std::atomic<bool> countingAllocations{false};

void countAllocation() {
    if (countingAllocations.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
}

void* allocate(std::size_t size) {
    countAllocation();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

// Bullet allocates through its own hooks rather than operator new; they are counted the same way.
void* bulletAllocate(std::size_t size) {
    countAllocation();
    return std::malloc(size);
}

void bulletFree(void* memory) {
    std::free(memory);
}

// Set before main, so that no Bullet block is freed through a hook other than the one that made it.
const bool bulletCounted = [] {
    btAlignedAllocSetCustom(bulletAllocate, bulletFree);
    return true;
}();

} // namespace

// Every allocation of the program goes through these, the engine's and the standard library's alike.
void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}

namespace orbit {
namespace {

constexpr std::uint64_t kFramesPerMinute = 60 * 60;
constexpr std::uint64_t kFirstFiveMinutes = 5 * kFramesPerMinute;

double threadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

/// The sim's autoplay set-up: "Main" loaded, the offline backend, the bot before every frame.
class AutoplayRun {
public:
    explicit AutoplayRun(std::uint64_t seed) : engine_(makeConfig(seed)), runner_(engine_) {
        bench::addBenchSystems(engine_);
        if (!engine_.scenes().loadNow("Main")) {
            throw std::runtime_error("the scene Main does not load");
        }
        Services& services = Services::of(engine_);
        services.setBackend(std::make_unique<OfflineBackend>(services.queue()));
        runner_.setBeforeFrame([this] { bot_.beforeFrame(engine_); });
    }

    void frame() { runner_.run(1); }
    std::uint64_t frames() const { return runner_.frame(); }
    bool dead() {
        const WallTouch* touch = engine_.scene().findObjectOfType<WallTouch>();
        return touch != nullptr && touch->shake;
    }
    std::size_t liveObjects() { return engine_.scene().objects().size(); }
    /// Counted without making a list, so it allocates nothing between frames.
    std::size_t objectCount() { return engine_.scene().objectCount(); }
    float score() {
        const PointTrigger* points = engine_.scene().findObjectOfType<PointTrigger>();
        return points != nullptr ? points->PointScore : 0.0f;
    }

private:
    static EngineConfig makeConfig(std::uint64_t seed) {
        EngineConfig config;
        config.seed = seed;
        return config;
    }

    Engine engine_;
    HeadlessRunner runner_;
    sim::Autoplay bot_;
};

void BM_AutoplayFiveMinutes(benchmark::State& state) {
    std::vector<double> frameMicroseconds;
    std::size_t peakObjects = 0;
    float score = 0;
    for (auto _ : state) {
        AutoplayRun run(1);
        frameMicroseconds.clear();
        frameMicroseconds.reserve(5 * kFramesPerMinute);
        for (std::uint64_t i = 0; i < 5 * kFramesPerMinute && !run.dead(); ++i) {
            const double before = threadCpuMicroseconds();
            run.frame();
            frameMicroseconds.push_back(threadCpuMicroseconds() - before);
            peakObjects = std::max(peakObjects, run.liveObjects());
        }
        score = run.score();
    }
    const double mean = std::accumulate(frameMicroseconds.begin(), frameMicroseconds.end(), 0.0) /
                        static_cast<double>(frameMicroseconds.size());
    std::sort(frameMicroseconds.begin(), frameMicroseconds.end());
    state.counters["frames"] = static_cast<double>(frameMicroseconds.size());
    state.counters["median_frame_us"] = frameMicroseconds[frameMicroseconds.size() / 2];
    state.counters["p99_frame_us"] = frameMicroseconds[frameMicroseconds.size() * 99 / 100];
    state.counters["mean_frame_us"] = mean;
    state.counters["peak_objects"] = static_cast<double>(peakObjects);
    state.counters["score"] = score;
}
BENCHMARK(BM_AutoplayFiveMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AutoplayThirtyMinutes(benchmark::State& state) {
    double oneMinute = 0;
    double thirtyMinutes = 0;
    std::uint64_t diedAt = 0;
    for (auto _ : state) {
        AutoplayRun run(1);
        while (run.frames() < 30 * kFramesPerMinute) {
            run.frame();
            if (run.frames() == kFramesPerMinute) {
                oneMinute = residentKiB();
            }
            if (diedAt == 0 && run.dead()) {
                diedAt = run.frames();
            }
        }
        thirtyMinutes = residentKiB();
    }
    state.counters["rss_1min_KiB"] = oneMinute;
    state.counters["rss_30min_KiB"] = thirtyMinutes;
    state.counters["rss_growth_KiB"] = thirtyMinutes - oneMinute;
    state.counters["died_at_frame"] = static_cast<double>(diedAt);
}
BENCHMARK(BM_AutoplayThirtyMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AutoplayMillionFrames(benchmark::State& state) {
    constexpr std::uint64_t kMarks[] = {kFirstFiveMinutes, 10 * kFirstFiveMinutes, 1'000'000};
    double meanAt[std::size(kMarks)] = {};
    std::uint64_t diedAt = 0;
    for (auto _ : state) {
        AutoplayRun run(1);
        const double start = threadCpuMicroseconds();
        std::size_t mark = 0;
        while (mark < std::size(kMarks)) {
            run.frame();
            if (run.frames() == kMarks[mark]) {
                meanAt[mark] = (threadCpuMicroseconds() - start) / static_cast<double>(kMarks[mark]);
                ++mark;
            }
            if (diedAt == 0 && (run.frames() & 1023) == 0 && run.dead()) {
                diedAt = run.frames();
            }
        }
    }
    state.counters["mean_frame_us_first_18k"] = meanAt[0];
    state.counters["mean_frame_us_180k"] = meanAt[1];
    state.counters["mean_frame_us_1M"] = meanAt[2];
    state.counters["long_over_first"] = meanAt[2] / meanAt[0];
    state.counters["died_at_frame"] = static_cast<double>(diedAt);
}
BENCHMARK(BM_AutoplayMillionFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AutoplayAllocations(benchmark::State& state) {
    constexpr std::uint64_t kCounted = kFirstFiveMinutes;
    // Frames this close after one that added or removed scene objects (a tile laid, a tile dropped) belong
    // to that change: Bullet files new colliders into its tree of still ones over the next steps.
    const auto kAfterChange = static_cast<std::uint64_t>(state.range(0));
    std::uint64_t counted = 0;
    std::uint64_t framesAllocating = 0;
    std::uint64_t steadyFrames = 0;
    std::uint64_t steadyCounted = 0;
    std::uint64_t steadyFramesAllocating = 0;
    for (auto _ : state) {
        AutoplayRun run(1);
        while (run.frames() < kFirstFiveMinutes) {
            run.frame();
        }
        allocations = 0;
        framesAllocating = 0;
        steadyFrames = 0;
        steadyCounted = 0;
        steadyFramesAllocating = 0;
        std::uint64_t sinceChange = kAfterChange + 1;
        countingAllocations = true;
        for (std::uint64_t i = 0; i < kCounted; ++i) {
            const std::uint64_t before = allocations;
            const std::size_t objectsBefore = run.objectCount();
            run.frame();
            const std::uint64_t made = allocations - before;
            framesAllocating += made != 0 ? 1 : 0;
            sinceChange = run.objectCount() != objectsBefore ? 0 : sinceChange + 1;
            if (sinceChange > kAfterChange) {
                ++steadyFrames;
                steadyCounted += made;
                steadyFramesAllocating += made != 0 ? 1 : 0;
            }
        }
        countingAllocations = false;
        counted = allocations;
    }
    state.counters["allocations"] = static_cast<double>(counted);
    state.counters["allocations_per_frame"] = static_cast<double>(counted) / static_cast<double>(kCounted);
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
    state.counters["steady_frames"] = static_cast<double>(steadyFrames);
    state.counters["steady_allocations_per_frame"] =
        steadyFrames != 0 ? static_cast<double>(steadyCounted) / static_cast<double>(steadyFrames) : 0.0;
    state.counters["steady_frames_allocating"] = static_cast<double>(steadyFramesAllocating);
}
BENCHMARK(BM_AutoplayAllocations)->Arg(2)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orbit

BENCHMARK_MAIN();
