/*
 * Builds the in-memory state from storage at start and brings it back in step when an account is
 * deleted. Deletion changes storage first and the boards and caches after it, under the player's
 * lock.
 */
#include "server/context.h"

#include <vector>

#include "server/api_error.h"

namespace tabby::server {

namespace {

std::vector<StatisticId> Ids(const std::map<std::string, StatisticId>& statistics,
                             const std::vector<std::string>& declared) {
    std::vector<StatisticId> ids;
    // at() throws for a missing name, but DeclareStatistics has inserted every declared name and
    // returned it in the map.
    for (const std::string& name : declared) ids.push_back(statistics.at(name));
    return ids;
}

}  // namespace

// Members are initialised in the order context.h declares them, whatever the order here.
// `statistics` has to stay declared before `ranking`, whose initialiser reads it.
ServiceContext::ServiceContext(Storage& storage_in, const ServiceOptions& options_in)
    : storage(storage_in),
      options(options_in),
      sessions(storage_in, options_in.session_cache_size),
      login_limiter(options_in.login_rate),
      operator_failures(options_in.operator_failure_rate),
      backup_name_limiter(options_in.backup_name_rate),
      statistics(storage_in.DeclareStatistics(options_in.statistics)),
      ranking(Ids(statistics, options_in.statistics), storage_in.AllStatisticValues()),
      pages(1024),
      user_data(options_in.user_data_cache_bytes) {
    // Statistics stored by an earlier run but not declared now stay in storage untouched.
    std::erase_if(statistics, [&](const auto& item) { return !ranking.Has(item.second); });
}

void ServiceContext::DeleteAccount(PlayerKey player) {
    // Statistic updates and user-data rebuilds of this player hold the same lock.
    std::lock_guard lock(PlayerLock(player));
    // Throwing here leaves the boards and caches as they were.
    if (!storage.DeletePlayer(player)) throw ApiError(ErrorCode::kNotFound, "no such account");
    ForgetAccount(player);
}

void ServiceContext::ForgetAccount(PlayerKey player) {
    ranking.RemovePlayer(player);
    user_data.Forget(player);
    sessions.ForgetPlayer(player);
    ProfileChanged();  // cached pages may show the player
}

StatisticId ServiceContext::StatisticByName(const std::string& name) const {
    auto it = statistics.find(name);
    if (it == statistics.end()) throw ApiError(ErrorCode::kUnknownStatistic, "no statistic is named '" + name + "'");
    return it->second;
}

}  // namespace tabby::server
