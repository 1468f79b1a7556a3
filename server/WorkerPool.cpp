#include "server/WorkerPool.h"

#include <algorithm>
#include <chrono>

namespace orbit::server {

WorkerPool::WorkerPool(int threads, std::size_t maxQueued) : maxQueued_(std::max<std::size_t>(1, maxQueued)) {
    const int count = std::max(1, threads);
    threads_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        threads_.emplace_back([this] { work(); });
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

bool WorkerPool::tryPost(std::function<void()> job) {
    std::size_t queued = 0;
    {
        std::lock_guard lock(mutex_);
        if (ending_ || queue_.size() >= maxQueued_) {
            return false;
        }
        queue_.push_back(std::move(job));
        queued = queue_.size();
        queued_.store(queued);
    }
    // A worker looking for work takes the job without being woken; a sleeping one is woken only when
    // there are more jobs than lookers.
    if (queued > static_cast<std::size_t>(looking_.load())) {
        wake_.notify_one();
    }
    return true;
}

void WorkerPool::awaitBriefly() {
    // Under load the next job mostly comes within microseconds: a worker that looks for it a moment
    // before it sleeps takes it without being woken, which on a busy machine costs far longer.
    ++looking_;
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
    while (queued_.load() == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::yield();
    }
    // From here it goes by the lock: a job posted while it was counted as looking is seen there.
    --looking_;
}

void WorkerPool::work() {
    while (true) {
        std::function<void()> job;
        awaitBriefly();
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return ending_ || !queue_.empty(); });
            if (queue_.empty()) {
                return;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
            queued_.store(queue_.size(), std::memory_order_relaxed);
            ++running_;
        }
        job();
        {
            std::lock_guard lock(mutex_);
            --running_;
        }
        idle_.notify_all();
    }
}

bool WorkerPool::waitIdle(double seconds) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, std::chrono::duration<double>(seconds),
                          [this] { return queue_.empty() && running_ == 0; });
}

} // namespace orbit::server
