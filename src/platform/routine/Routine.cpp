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
    if (handle_) {
        handle_.destroy();
    }
}

bool RoutineHandle::running() const {
    return scheduler_ != nullptr && scheduler_->running(id_);
}

using Promise = Routine::promise_type;

Promise::SuspendAwaiter Promise::await_transform(WaitForSeconds wait) {
    return SuspendAwaiter{
        this, [seconds = wait.seconds](Promise& p) { p.scheduler->parkForSeconds(p.self, seconds); }};
}

Promise::SuspendAwaiter Promise::await_transform(NextFrame) {
    return SuspendAwaiter{this, [](Promise& p) { p.scheduler->parkForNextFrame(p.self); }};
}

Promise::SuspendAwaiter Promise::await_transform(WaitUntil wait) {
    return SuspendAwaiter{this, [condition = std::move(wait.condition)](Promise& p) mutable {
                              p.scheduler->parkUntil(p.self, std::move(condition));
                          }};
}

bool Promise::ChildAwaiter::await_ready() {
    childId = promise->scheduler->startChildOf(promise->self, std::move(child));
    return !promise->scheduler->running(childId);
}

void Promise::ChildAwaiter::await_suspend(Handle) {
    promise->scheduler->parkOnRoutine(promise->self, childId);
}

void Promise::HandleAwaiter::await_suspend(Handle) {
    promise->scheduler->parkOnRoutine(promise->self, other.id());
}

} // namespace orbit
