/*
 * Keeps an optional fixed moment under a mutex and reads the system clock only after letting that
 * mutex go; fractions of a second are dropped.
 */
#include "server/ServerClock.h"

#include <chrono>

namespace orbit::server {

std::int64_t ServerClock::now() const {
    {
        std::lock_guard lock(mutex_);
        if (fixed_) {
            return *fixed_;
        }
    }
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void ServerClock::fix(std::optional<std::int64_t> unixSeconds) {
    std::lock_guard lock(mutex_);
    fixed_ = unixSeconds;
}

} // namespace orbit::server
