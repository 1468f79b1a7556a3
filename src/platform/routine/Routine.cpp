/*
 * Owns a coroutine frame until a scheduler takes it, then forwards the routine's waits and errors
 * to that scheduler.
 */
#include "platform/routine/Routine.h"

#include "platform/routine/RoutineScheduler.h"

namespace orbit {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    // The handle is null after a move or release(), so a frame handed to a scheduler is not
    // destroyed twice.
    if (handle_) {
        handle_.destroy();
    }
}

bool RoutineHandle::running() const {
    return scheduler_ != nullptr && scheduler_->running(id_);
}

// The waits that park a routine in a queue are in RoutineScheduler.cpp, next to the queues.

using Promise = Routine::promise_type;

void Promise::unhandled_exception() {
    scheduler->keepError(slot, std::current_exception());
    // Lets the scheduler's resume() end the routine, and log the kept error, once the step
    // returns.
    state.ending = true;
}

void Promise::ConditionAwaiter::await_suspend(Handle) {
    promise->scheduler->parkUntil(*promise, std::move(condition));
}

bool Promise::ChildAwaiter::await_ready() {
    // Runs the child's first step now; if it ends without waiting, the parent continues without
    // suspending.
    childId = promise->scheduler->startChildOf(*promise, std::move(child));
    return !promise->scheduler->running(childId);
}

void Promise::ChildAwaiter::await_suspend(Handle) {
    promise->scheduler->parkOnRoutine(*promise, childId);
}

void Promise::HandleAwaiter::await_suspend(Handle) {
    promise->scheduler->parkOnRoutine(*promise, other.id());
}

} // namespace orbit
