#pragma once
/// The server's idea of now: the system's UTC clock, or a fixed moment set through the test clock
/// endpoint (then also for session expiry). Safe to read and set from any thread.

#include <cstdint>
#include <mutex>
#include <optional>

namespace orbit::server {

class ServerClock {
public:
    /// Unix seconds.
    std::int64_t now() const;
    /// Fixes the clock at this unix time; nullopt returns to the real clock.
    void fix(std::optional<std::int64_t> unixSeconds);

private:
    mutable std::mutex mutex_;
    std::optional<std::int64_t> fixed_;
};

} // namespace orbit::server
