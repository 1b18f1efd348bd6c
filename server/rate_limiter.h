#pragma once
// Per-address token buckets for logins: `burst` logins at once, refilled at `per_minute`.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tabby::server {

struct RateLimit {
    double per_minute = 60;  // 0 turns the limit off
    double burst = 20;
};

class RateLimiter {
public:
    explicit RateLimiter(RateLimit limit) : limit_(limit) {}
    // An empty address (an in-process caller) is never limited.
    bool Allow(const std::string& address, int64_t now_ms);

private:
    struct Bucket {
        double tokens;
        int64_t updated_ms;
    };
    void ForgetFullBuckets(int64_t now_ms);

    RateLimit limit_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace tabby::server
