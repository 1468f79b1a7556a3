#pragma once
/// A fixed set of threads that run the requests which wait on storage, so that a slow or hung database
/// holds only these threads and never the ones that serve connections. The queue is bounded: when it is
/// full a job is refused at once rather than left to wait behind a database that does not answer.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orbit::server {

class WorkerPool {
public:
    WorkerPool(int threads, std::size_t maxQueued);
    /// Runs the jobs already queued, then joins the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// False when the queue is full or the pool is ending; the job is then not run.
    bool tryPost(std::function<void()> job);
    /// Waits until no job is queued or running, at most `seconds`; false when some still are (a storage
    /// call that hangs).
    bool waitIdle(double seconds);

private:
    void work();
    void awaitBriefly();

    std::size_t maxQueued_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    std::atomic<std::size_t> queued_{0}; ///< the queue's length, read without the lock
    std::atomic<int> looking_{0};        ///< workers looking for a job before they sleep
    int running_ = 0;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

} // namespace orbit::server
