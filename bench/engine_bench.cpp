// Cost of the frame loop itself: a frame over many components whose Update does almost nothing, and
// routines started and resumed in bulk. Figures are per component update and per routine, so runs at
// different counts compare directly, and each has its floor beside it: a bare virtual call per heap object
// for an update, a bare coroutine resume for a routine's.

#include "BenchEngine.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

namespace orbit {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

/// Does almost nothing per frame, so what is measured is the loop around it.
class Ticker : public Behaviour {
public:
    std::uint64_t ticks = 0;
    void Update() override { ++ticks; }

    /// Waits a frame, forever: one resume per frame.
    Routine spin() {
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    }
    /// Waits one frame and ends.
    Routine once() {
        co_await NextFrame{};
        ++ticks;
    }
};

/// Seconds per unit, with `units` done per iteration.
benchmark::Counter perUnit(const benchmark::State& state, double units) {
    return benchmark::Counter(static_cast<double>(state.iterations()) * units,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameWithComponentUpdates(benchmark::State& state) {
    const auto count = state.range(0);
    Engine engine;
    bench::addBenchSystems(engine);
    for (std::int64_t i = 0; i < count; ++i) {
        engine.scene().createObject("Ticker").addComponent<Ticker>();
    }
    engine.frame(kFrameSeconds); // the Starts
    for (auto _ : state) {
        engine.frame(kFrameSeconds);
    }
    state.counters["per_update"] = perUnit(state, static_cast<double>(count));
}
BENCHMARK(BM_FrameWithComponentUpdates)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

// The floor for a component update: one virtual call per object, each object on the heap of its own, as
// components are. The classes have external linkage and the concrete class of each object is picked at run
// time from a value the compiler cannot see through, so no call can be turned into a direct one (as it
// could be for a class the optimiser sees whole, or a loop over objects it watched being made).
struct DispatchBase {
    DispatchBase() = default;
    DispatchBase(const DispatchBase&) = delete;
    DispatchBase& operator=(const DispatchBase&) = delete;
    virtual ~DispatchBase() = default;
    virtual void Update() = 0;
    std::uint64_t ticks = 0;
};
struct DispatchCounting : DispatchBase {
    void Update() override { ++ticks; }
};
struct DispatchCountingTwice : DispatchBase {
    void Update() override { ticks += 2; }
};

namespace {

void BM_VirtualUpdateBaseline(benchmark::State& state) {
    const auto count = state.range(0);
    // Which class each object is: alternates for a pattern of 1, shown to the optimiser only as a value.
    std::int64_t pattern = 1;
    benchmark::DoNotOptimize(pattern);
    std::vector<std::unique_ptr<DispatchBase>> objects;
    objects.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        if (((i / pattern) & 1) == 0) {
            objects.push_back(std::make_unique<DispatchCounting>());
        } else {
            objects.push_back(std::make_unique<DispatchCountingTwice>());
        }
    }
    for (auto _ : state) {
        for (const auto& object : objects) {
            object->Update();
        }
        benchmark::ClobberMemory();
    }
    state.counters["per_update"] = perUnit(state, static_cast<double>(count));
}
BENCHMARK(BM_VirtualUpdateBaseline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// An engine whose one object runs `count` routines that each wait a frame, forever, past their first frame.
/// Returns the host, whose tick count is the number of resumes made.
Ticker& startSpinningRoutines(Engine& engine, std::int64_t count) {
    bench::addBenchSystems(engine);
    auto& host = engine.scene().createObject("Host").addComponent<Ticker>();
    for (std::int64_t i = 0; i < count; ++i) {
        host.startRoutine(host.spin());
    }
    engine.frame(kFrameSeconds);
    return host;
}

/// Seconds per resume, from the resumes the routines counted themselves (its Update ticks too, once a
/// frame, and is taken off).
benchmark::Counter perResume(std::uint64_t resumes) {
    return benchmark::Counter(static_cast<double>(resumes),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameResumingRoutines(benchmark::State& state) {
    const auto count = state.range(0);
    Engine engine;
    Ticker& host = startSpinningRoutines(engine, count);
    const std::uint64_t before = host.ticks;
    for (auto _ : state) {
        engine.frame(kFrameSeconds);
    }
    state.counters["per_resume"] = perResume(host.ticks - before - state.iterations());
}
BENCHMARK(BM_FrameResumingRoutines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// The routine phase alone, like for like with the bare loop below: the same routines resumed once each
/// per call, without the rest of a frame (systems, components) that the figure above spreads over them.
void BM_RoutinePhaseResumingRoutines(benchmark::State& state) {
    const auto count = state.range(0);
    Engine engine;
    Ticker& host = startSpinningRoutines(engine, count);
    RoutineScheduler& routines = engine.routines();
    const std::uint64_t before = host.ticks;
    for (auto _ : state) {
        routines.tick();
    }
    state.counters["per_resume"] = perResume(host.ticks - before);
}
BENCHMARK(BM_RoutinePhaseResumingRoutines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// The floor for a routine resume: a bare C++20 coroutine that suspends in a loop, resumed by hand.
struct BareLoop {
    struct promise_type {
        BareLoop get_return_object() {
            return BareLoop{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

BareLoop bareSpin(std::uint64_t& ticks) {
    for (;;) {
        co_await std::suspend_always{};
        ++ticks;
    }
}

void BM_ResumingBareCoroutines(benchmark::State& state) {
    const auto count = state.range(0);
    std::uint64_t ticks = 0;
    std::vector<std::coroutine_handle<BareLoop::promise_type>> handles;
    for (std::int64_t i = 0; i < count; ++i) {
        handles.push_back(bareSpin(ticks).handle);
        handles.back().resume();
    }
    for (auto _ : state) {
        for (auto handle : handles) {
            handle.resume();
        }
        benchmark::DoNotOptimize(ticks);
    }
    for (auto handle : handles) {
        handle.destroy();
    }
    state.counters["per_resume"] = perUnit(state, static_cast<double>(count));
}
BENCHMARK(BM_ResumingBareCoroutines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// Looks up the scene's one Ticker every frame, as game components find a partner.
class Seeker : public Behaviour {
public:
    const Ticker* found = nullptr;
    void Update() override { found = scene().findObjectOfType<Ticker>(); }
};

/// Idle objects, which the frame never touches, must cost the frame nothing: the figure per frame should
/// stay flat from 100 to 10000 of them.
void BM_FrameWithIdleObjects(benchmark::State& state) {
    const auto idle = state.range(0);
    Engine engine;
    for (std::int64_t i = 0; i < idle; ++i) {
        engine.scene().createObject("Idle");
    }
    engine.scene().createObject("Ticker").addComponent<Ticker>();
    engine.scene().createObject("Seeker").addComponent<Seeker>();
    engine.frame(kFrameSeconds);
    for (auto _ : state) {
        engine.frame(kFrameSeconds);
    }
}
BENCHMARK(BM_FrameWithIdleObjects)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_StartRoutines(benchmark::State& state) {
    const auto count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        bench::addBenchSystems(*engine);
        auto& host = engine->scene().createObject("Host").addComponent<Ticker>();
        state.ResumeTiming();
        for (std::int64_t i = 0; i < count; ++i) {
            host.startRoutine(host.spin());
        }
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["per_start"] = perUnit(state, static_cast<double>(count));
}
BENCHMARK(BM_StartRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(20);

/// Routines that all end in the same frame (a wave of one-shot effects, a scene's worth being stopped).
void BM_FrameEndingRoutines(benchmark::State& state) {
    const auto count = state.range(0);
    Engine engine;
    bench::addBenchSystems(engine);
    auto& host = engine.scene().createObject("Host").addComponent<Ticker>();
    engine.frame(kFrameSeconds);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::int64_t i = 0; i < count; ++i) {
            host.startRoutine(host.once());
        }
        state.ResumeTiming();
        engine.frame(kFrameSeconds);
    }
    state.counters["per_end"] = perUnit(state, static_cast<double>(count));
}
BENCHMARK(BM_FrameEndingRoutines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace
} // namespace orbit

BENCHMARK_MAIN();
