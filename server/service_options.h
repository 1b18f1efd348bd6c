#pragma once
// Everything an operator can tune. Nothing secret has a built-in value.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "server/clock.h"
#include "server/limits.h"
#include "server/rate_limiter.h"

namespace tabby::server {

// The values a statistic may take. Scores stay the client's to post; bounds only keep
// out values no honest game can reach.
struct StatisticBounds {
    int64_t min = INT32_MIN;
    int64_t max = INT32_MAX;
};

struct ServiceOptions {
    std::string title_id = "tabby";                 // logins for any other title are refused
    std::string operator_key;                       // empty: the operator API is off
    int64_t token_lifetime_ms = 24LL * 3600 * 1000;
    std::vector<std::string> statistics = {"Default"};
    std::map<std::string, StatisticBounds> statistic_bounds;  // statistics not named here take any int32
    Limits limits;
    RateLimit login_rate;
    // Wrong operator keys an address may send before its operator calls are refused unseen.
    RateLimit operator_failure_rate{10, 10};
    RateLimit backup_name_rate{10, 5};  // backup-account sign-ins and creations per name
    size_t session_cache_size = 100000;
    size_t user_data_cache_bytes = 64 * 1024 * 1024;  // finished user-data replies kept in memory
    // Told about internal failures (the client only sees "internal"); may be empty.
    std::function<void(std::string_view)> log_error;
    // Milliseconds since the Unix epoch for every expiry, rate and stored time; tests set
    // their own so they need not wait.
    std::function<int64_t()> clock = NowMillis;
};

}  // namespace tabby::server
