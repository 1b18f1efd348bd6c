/*
 * Keeps a token bucket per address and refills it from the elapsed time whenever it is looked at,
 * so no timer is needed. Allow and Exhausted both lock the mutex and go through Refilled, but only
 * Allow spends a token.
 */
#include "server/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace tabby::server {

namespace {

constexpr size_t kForgetAbove = 100000;  // addresses remembered before full buckets are dropped

}  // namespace

RateLimiter::Bucket& RateLimiter::Refilled(const std::string& address, int64_t now_ms) {
    // Runs before the bucket is looked up, so the sweep cannot erase the one being returned.
    if (buckets_.size() > kForgetAbove) ForgetFullBuckets(now_ms);
    auto [it, added] = buckets_.try_emplace(address, Bucket{limit_.burst, now_ms});
    Bucket& bucket = it->second;
    // At 60 per minute, 500 ms adds half a token.
    double refill = static_cast<double>(now_ms - bucket.updated_ms) * limit_.per_minute / 60000.0;
    bucket.tokens = std::min(limit_.burst, bucket.tokens + std::max(0.0, refill));
    bucket.updated_ms = now_ms;
    return bucket;
}

bool RateLimiter::Allow(const std::string& address, int64_t now_ms) {
    if (limit_.per_minute <= 0 || address.empty()) return true;
    std::lock_guard lock(mutex_);
    Bucket& bucket = Refilled(address, now_ms);
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

int RateLimiter::SecondsToNextToken() const {
    if (limit_.per_minute <= 0) return 1;
    // At 45 per minute a token takes 1.33 seconds, reported as 2.
    return std::max(1, static_cast<int>(std::ceil(60.0 / limit_.per_minute)));
}

bool RateLimiter::Exhausted(const std::string& address, int64_t now_ms) {
    if (limit_.per_minute <= 0 || address.empty()) return false;
    std::lock_guard lock(mutex_);
    return Refilled(address, now_ms).tokens < 1;
}

// Divides by per_minute, so callers must have returned already when the limit is off.
void RateLimiter::ForgetFullBuckets(int64_t now_ms) {
    // A bucket that has refilled completely holds no memory of past logins.
    double full_after_ms = limit_.burst * 60000.0 / limit_.per_minute;
    std::erase_if(buckets_, [&](const auto& item) {
        return static_cast<double>(now_ms - item.second.updated_ms) >= full_after_ms;
    });
}

}  // namespace tabby::server
