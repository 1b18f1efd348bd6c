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
    // Takes one token; false when none is left. An empty address (an in-process caller)
    // is never limited.
    bool Allow(const std::string& address, int64_t now_ms);
    // True when `address` has no token left; takes none.
    bool Exhausted(const std::string& address, int64_t now_ms);
    // How long an exhausted address waits for its next token, in whole seconds (at least 1).
    int SecondsToNextToken() const;

private:
    struct Bucket {
        double tokens;
        int64_t updated_ms;
    };
    // The address's bucket, refilled up to now; the caller holds mutex_.
    Bucket& Refilled(const std::string& address, int64_t now_ms);
    void ForgetFullBuckets(int64_t now_ms);

    RateLimit limit_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace tabby::server
