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
    return SuspendAwaiter{this, SuspendAwaiter::Kind::Seconds, wait.seconds, {}};
}

Promise::SuspendAwaiter Promise::await_transform(NextFrame) {
    return SuspendAwaiter{this, SuspendAwaiter::Kind::NextFrame, 0, {}};
}

Promise::SuspendAwaiter Promise::await_transform(WaitUntil wait) {
    return SuspendAwaiter{this, SuspendAwaiter::Kind::Condition, 0, std::move(wait.condition)};
}

void Promise::SuspendAwaiter::await_suspend(Handle) {
    RoutineScheduler& routines = *promise->scheduler;
    switch (kind) {
    case Kind::Seconds:
        routines.parkForSeconds(promise->self, seconds);
        break;
    case Kind::NextFrame:
        routines.parkForNextFrame(promise->self);
        break;
    case Kind::Condition:
        routines.parkUntil(promise->self, std::move(condition));
        break;
    }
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
