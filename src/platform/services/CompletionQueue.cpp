#include "platform/services/CompletionQueue.h"

#include <utility>

namespace orbit {

void CompletionQueue::post(DeliveryGuard guard, Handler handler) {
    std::lock_guard lock(mutex_);
    entries_.push_back(Entry{std::move(guard), std::move(handler)});
}

std::size_t CompletionQueue::drain() {
    std::vector<Entry> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(entries_);
    }
    // The lock is not held while handlers run: a handler may make a new request, and a fake or offline
    // service posts its answer at once; that answer belongs to the next frame.
    std::size_t ran = 0;
    for (Entry& entry : batch) {
        if (entry.guard.allows() && entry.handler) {
            Handler handler = std::move(entry.handler);
            handler();
            ++ran;
        }
    }
    return ran;
}

std::size_t CompletionQueue::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void CompletionQueue::requestStarted() {
    std::lock_guard lock(mutex_);
    ++inFlight_;
}

void CompletionQueue::postAnswer(DeliveryGuard guard, Handler handler) {
    {
        std::lock_guard lock(mutex_);
        entries_.push_back(Entry{std::move(guard), std::move(handler)});
    }
    endRequest();
}

void CompletionQueue::requestDropped() {
    endRequest();
}

void CompletionQueue::endRequest() {
    std::lock_guard lock(mutex_);
    if (inFlight_ > 0 && --inFlight_ == 0) {
        answered_.notify_all();
    }
}

bool CompletionQueue::waitForAnswers(std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    return answered_.wait_for(lock, patience, [this] { return inFlight_ == 0; });
}

} // namespace orbit
