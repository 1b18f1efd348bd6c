#pragma once
// What the handlers share: storage, options and the in-memory state built over storage.

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "server/page_cache.h"
#include "server/ranking.h"
#include "server/rate_limiter.h"
#include "server/service_options.h"
#include "server/session_cache.h"
#include "server/storage.h"
#include "server/user_data_cache.h"

namespace tabby::server {

struct ServiceContext {
    ServiceContext(Storage& storage, const ServiceOptions& options);

    // Throws "unknown_statistic" for a name that was not declared at start.
    StatisticId StatisticByName(const std::string& name) const;
    // Serialises the read-modify-write steps of one player (a statistic's tie-break
    // order, for one) without making different players wait for each other.
    std::mutex& PlayerLock(PlayerKey player) { return player_locks[static_cast<size_t>(player) % player_locks.size()]; }
    void ProfileChanged() { profile_version.fetch_add(1); }
    // Deletes the account everywhere: storage, the boards, the caches. Throws not_found
    // when there is no such account.
    void DeleteAccount(PlayerKey player);
    // The memory side of a deleted account: off the boards, out of the caches. The caller
    // holds the player's lock.
    void ForgetAccount(PlayerKey player);
    int64_t Now() const { return options.clock(); }

    Storage& storage;
    const ServiceOptions& options;
    SessionCache sessions;
    RateLimiter login_limiter;
    RateLimiter operator_failures;  // wrong operator keys, per address
    RateLimiter backup_name_limiter;  // backup-account attempts per account name
    std::map<std::string, StatisticId> statistics;
    Ranking ranking;
    PageCache pages;
    UserDataCache user_data;
    std::atomic<uint64_t> profile_version{0};
    std::array<std::mutex, 64> player_locks;
    std::atomic<int64_t> next_session_sweep{0};
};

}  // namespace tabby::server
