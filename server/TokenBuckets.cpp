#include "server/TokenBuckets.h"

#include <algorithm>

namespace orbit::server {
namespace {
// Above this many keys, buckets that have refilled completely are dropped: they would allow the next
// use anyway, so forgetting them changes nothing but the memory held.
constexpr std::size_t kBucketsBeforeCleanup = 100000;

double refilled(double tokens, double updated, const BucketRule& rule, double now) {
    return std::min(rule.burst, tokens + std::max(0.0, now - updated) * rule.perSecond);
}
} // namespace

bool TokenBuckets::take(const std::string& key, const BucketRule& rule, double now) {
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= kBucketsBeforeCleanup) {
        forgetFullBuckets(now);
    }
    auto [found, added] = buckets_.try_emplace(key, Bucket{rule.burst, now, rule});
    Bucket& bucket = found->second;
    bucket.tokens = refilled(bucket.tokens, bucket.updated, rule, now);
    bucket.updated = std::max(bucket.updated, now);
    bucket.rule = rule;
    if (bucket.tokens < 1.0) {
        return false;
    }
    bucket.tokens -= 1.0;
    return true;
}

void TokenBuckets::forgetFullBuckets(double now) {
    std::erase_if(buckets_, [&](const auto& entry) {
        const Bucket& bucket = entry.second;
        return refilled(bucket.tokens, bucket.updated, bucket.rule, now) >= bucket.rule.burst;
    });
}

} // namespace orbit::server
