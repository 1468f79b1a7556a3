#pragma once
/// Service answers waiting for the game thread. Service implementations post
/// a handler with the guard of the component that asked; the Services system
/// drains the queue at the start of every frame, so an answer always arrives
/// in a frame after the one in which it was posted, and each handler runs
/// exactly once (or never, when its requester was removed meanwhile).
///
/// post() may be called from any thread: the queue's mutex is the game's only
/// lock. drain() and everything a handler does happen on the game thread.
/// Handlers posted while a drain runs wait for the next drain. Handlers still
/// queued when the queue is destroyed are dropped without running.

#include "platform/services/DeliveryGuard.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace orbit {

class CompletionQueue {
public:
    using Handler = std::function<void()>;

    CompletionQueue() = default;
    CompletionQueue(const CompletionQueue&) = delete;
    CompletionQueue& operator=(const CompletionQueue&) = delete;

    /// Queues `handler` to run at the next drain if `guard` still allows it then. Any thread.
    void post(DeliveryGuard guard, Handler handler);
    /// Queues a handler for a component; shorthand for post(DeliveryGuard::of(requester), ...). Game thread.
    void post(Behaviour& requester, Handler handler) {
        post(DeliveryGuard::of(requester), std::move(handler));
    }

    /// Runs, in posting order, every handler queued before this call whose guard allows it; drops the others.
    /// Game thread. Returns the number of handlers that ran.
    std::size_t drain();

    /// Handlers waiting for the next drain. Any thread.
    std::size_t size() const;

private:
    struct Entry {
        DeliveryGuard guard;
        Handler handler;
    };

    mutable std::mutex mutex_;
    std::vector<Entry> entries_; ///< guarded by mutex_
};

} // namespace orbit
