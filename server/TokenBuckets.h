#pragma once
/// Token buckets held in this process's memory: each key's bucket holds up to `burst` uses and regains
/// `perSecond`. The embedded storage keeps its abuse limits so, since one server process owns a SQLite
/// file; the shared storage keeps the same buckets in its database instead.

#include "server/Storage.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace orbit::server {

class TokenBuckets {
public:
    /// Takes one use from the key's bucket at `now` (seconds); false when it is empty.
    bool take(const std::string& key, const BucketRule& rule, double now);

private:
    struct Bucket {
        double tokens = 0;
        double updated = 0;
        BucketRule rule;
    };
    void forgetFullBuckets(double now);

    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

} // namespace orbit::server
