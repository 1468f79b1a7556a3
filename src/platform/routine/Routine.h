#pragma once
/// Timed routines: C++20 coroutines that a component starts and the engine
/// resumes once per frame, after Update, when their wait is over. A routine
/// body is a member function returning Routine and using co_await on:
///   WaitForSeconds{s}  - s seconds of game time (from the next frame on),
///   NextFrame{}        - the next frame,
///   WaitUntil{pred}    - a condition checked once per frame from the next frame on,
///   another Routine    - started at once as a child; resumes when it ends,
///   a RoutineHandle    - a routine started elsewhere; resumes when it ends.
/// A routine never resumes in the frame in which it suspended.

#include "platform/EntityId.h"
#include "platform/compat/Coroutine.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace orbit {

class RoutineScheduler;

struct WaitForSeconds {
    double seconds = 0; ///< game time to wait, in seconds
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition; ///< checked once per frame; the routine resumes when it returns true
};

struct RoutineId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; ///< 0: no routine
    friend bool operator==(RoutineId, RoutineId) = default;
};

/// Names a started routine; reads as not running once it has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(const RoutineScheduler* scheduler, RoutineId id) : scheduler_(scheduler), id_(id) {}
    /// True until the routine's last step has run or it was stopped.
    bool running() const;
    RoutineId id() const { return id_; }

private:
    const RoutineScheduler* scheduler_ = nullptr;
    RoutineId id_;
};

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    /// The scheduler's bookkeeping of one routine, kept in the coroutine's own frame: resuming a routine
    /// that waited for a frame touches that frame and nothing else. It is kept small, as the frame is
    /// what a phase over many routines streams through the cache.
    struct State {
        enum class Wait : std::uint8_t { Running, Time, NextFrame, Condition, RoutineEnds };
        /// The place of its last frame ticket in the queue it went to. Only one of the scheduler's frame
        /// queues can hold this routine's handle at that place as a ticket still to come, so the place
        /// alone finds it.
        std::uint32_t queuePos = 0;
        Wait wait = Wait::Running; ///< Running also while its first step or a resume is on the stack
        /// Its body has returned or thrown, or it was asked to stop: the scheduler ends it as soon as it is
        /// suspended. One flag, so a resume needs one check to know whether the routine must end.
        bool ending = false;
    };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr; ///< set when the routine is started
        std::uint32_t slot = 0;                ///< its slot in the scheduler, which keeps the rest
        State state;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() { state.ending = true; }
        /// Hands the exception to the scheduler, which logs it when it ends the routine: the frame stays
        /// as small as the routine's own locals allow.
        void unhandled_exception();

        struct SecondsAwaiter;
        struct NextFrameAwaiter;
        struct ConditionAwaiter;
        struct ChildAwaiter;
        struct HandleAwaiter;

        SecondsAwaiter await_transform(WaitForSeconds wait);
        NextFrameAwaiter await_transform(NextFrame);
        ConditionAwaiter await_transform(WaitUntil wait);
        ChildAwaiter await_transform(Routine child);
        HandleAwaiter await_transform(RoutineHandle other);
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    /// A routine that was never started is destroyed without running.
    ~Routine();

    /// Hands the coroutine over to a scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// One awaiter per kind of wait, each carrying only what its wait needs: a routine suspends here once per
// frame it waits, so the common frame wait must cost no more than queueing the routine.
struct Routine::promise_type::SecondsAwaiter {
    promise_type* promise;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle) const;
    void await_resume() const noexcept {}
};

/// Holds nothing: the routine is known from the handle it suspends with, so the wait stores nothing in the
/// coroutine's frame.
struct Routine::promise_type::NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    /// Inline (defined with the scheduler, below): the wait most routines make every frame.
    inline void await_suspend(Handle routine) const;
    void await_resume() const noexcept {}
};

struct Routine::promise_type::ConditionAwaiter {
    promise_type* promise;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle);
    void await_resume() const noexcept {}
};

struct Routine::promise_type::ChildAwaiter {
    promise_type* promise;
    Routine child;
    RoutineId childId;
    bool await_ready();
    void await_suspend(Handle);
    void await_resume() const noexcept {}
};

struct Routine::promise_type::HandleAwaiter {
    promise_type* promise;
    RoutineHandle other;
    bool await_ready() const { return !other.running(); }
    void await_suspend(Handle);
    void await_resume() const noexcept {}
};

inline Routine::promise_type::SecondsAwaiter Routine::promise_type::await_transform(WaitForSeconds wait) {
    return SecondsAwaiter{this, wait.seconds};
}

inline Routine::promise_type::NextFrameAwaiter Routine::promise_type::await_transform(NextFrame) {
    return NextFrameAwaiter{};
}

inline Routine::promise_type::ConditionAwaiter Routine::promise_type::await_transform(WaitUntil wait) {
    return ConditionAwaiter{this, std::move(wait.condition)};
}

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    return ChildAwaiter{this, std::move(child), {}};
}

inline Routine::promise_type::HandleAwaiter Routine::promise_type::await_transform(RoutineHandle other) {
    return HandleAwaiter{this, other};
}

} // namespace orbit

// The scheduler's inline frame wait completes the awaiters above.
#include "platform/routine/RoutineScheduler.h"
