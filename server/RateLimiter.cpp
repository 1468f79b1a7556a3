#include "server/RateLimiter.h"

#include <algorithm>

namespace orbit::server {
namespace {
// Above this many sessions, buckets that have refilled completely are dropped: they would allow the next
// submission anyway, so forgetting them changes nothing but the memory held.
constexpr std::size_t kBucketsBeforeCleanup = 100000;
} // namespace

bool RateLimiter::allow(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= kBucketsBeforeCleanup) {
        forgetFullBuckets(now);
    }
    auto [found, added] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& bucket = found->second;
    if (!added) {
        const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
        bucket.tokens = std::min(burst_, bucket.tokens + std::max(0.0, elapsed) * perSecond_);
        bucket.updated = now;
    }
    if (bucket.tokens < 1.0) {
        return false;
    }
    bucket.tokens -= 1.0;
    return true;
}

void RateLimiter::forgetFullBuckets(Clock::time_point now) {
    std::erase_if(buckets_, [&](const auto& entry) {
        const double elapsed = std::chrono::duration<double>(now - entry.second.updated).count();
        return entry.second.tokens + elapsed * perSecond_ >= burst_;
    });
}

} // namespace orbit::server
