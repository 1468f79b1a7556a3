#pragma once
/// A fixed set of database connections shared by the server's worker threads: a lease takes an idle one
/// (waiting while all are out) and gives it back when it ends. Both storages keep their connections so.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace orbit::server {

template <typename Connection> class ConnectionPool {
public:
    /// `onReturn` runs on each connection as its lease ends, before another thread can take it.
    explicit ConnectionPool(std::function<void(Connection&)> onReturn = {})
        : onReturn_(std::move(onReturn)) {}

    /// Adds a connection to the pool; only before the first lease.
    void add(std::unique_ptr<Connection> connection) { idle_.push_back(std::move(connection)); }

    /// One connection for the length of one call.
    class Lease {
    public:
        explicit Lease(ConnectionPool& pool) : pool_(pool) {
            std::unique_lock lock(pool_.mutex_);
            pool_.free_.wait(lock, [&] { return !pool_.idle_.empty(); });
            connection_ = std::move(pool_.idle_.back());
            pool_.idle_.pop_back();
        }
        ~Lease() {
            if (pool_.onReturn_) {
                pool_.onReturn_(*connection_);
            }
            {
                std::lock_guard lock(pool_.mutex_);
                pool_.idle_.push_back(std::move(connection_));
            }
            pool_.free_.notify_one();
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& operator*() { return *connection_; }

    private:
        ConnectionPool& pool_;
        std::unique_ptr<Connection> connection_;
    };

private:
    std::function<void(Connection&)> onReturn_;
    std::mutex mutex_;
    std::condition_variable free_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

} // namespace orbit::server
