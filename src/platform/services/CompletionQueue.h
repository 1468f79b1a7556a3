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
///
/// Services that answer from another thread count each request as in flight
/// from its start to its answer, so a runner that must give the same frames
/// every time can wait, before a frame, for every answer still on its way.

#include "platform/services/DeliveryGuard.h"

#include <chrono>
#include <condition_variable>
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

    /// Counts a request as in flight until its answer comes with postAnswer() or it ends with none
    /// (requestDropped()). Any thread.
    void requestStarted();
    /// post() for the answer of a request counted by requestStarted(). Any thread.
    void postAnswer(DeliveryGuard guard, Handler handler);
    /// Ends a counted request that will never be answered (its service is shutting down). Any thread.
    void requestDropped();
    /// Waits until no counted request is in flight or `patience` has passed; true when none is.
    /// Any thread that does not answer requests itself.
    bool waitForAnswers(std::chrono::milliseconds patience);

private:
    struct Entry {
        DeliveryGuard guard;
        Handler handler;
    };

    void endRequest();

    mutable std::mutex mutex_;
    std::condition_variable answered_; ///< signalled when the last request in flight ends
    std::vector<Entry> entries_;       ///< guarded by mutex_
    std::size_t inFlight_ = 0;         ///< counted requests not answered yet; guarded by mutex_
};

} // namespace orbit
