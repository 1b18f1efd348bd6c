/*
 * Reads and writes the key-value tables, the statistics and the analytics events through the
 * Connection it is given. Writes of key-value data go through SetEach as upserts, so keys that a
 * call does not mention keep their values. SetUserData and AddEvents work out what the player
 * would have afterwards and write only if that fits the limit, so check and writes belong in one
 * transaction.
 */
#pragma once
// Key-value data, remote settings, statistics and analytics, the same on every engine:
// templates over an engine's Connection (see storage_rows.h).

#include <map>
#include <set>
#include <string>
#include <vector>

#include "server/storage.h"
#include "server/storage_rows.h"

namespace tabby::server::data {

template <class Connection>
DataMap TitleData(Connection& c) {
    auto query = c.Prepare("SELECT key, value, updated_at FROM title_data");
    // The flag goes with the column list: false where no permission is selected, true in UserData,
    // which selects it as the fourth column.
    return ReadData(query, false);
}

template <class Connection>
void SetTitleData(Connection& c, const std::map<std::string, std::string>& entries, int64_t now) {
    SetEach(c,
            "INSERT INTO title_data (key, value, updated_at) VALUES ($1, $2, $3) "
            "ON CONFLICT (key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
            entries, now);
}

template <class Connection>
int64_t RemoveTitleData(Connection& c, const std::vector<std::string>& keys) {
    return RemoveEach(c, "DELETE FROM title_data WHERE key = $1", keys);
}

template <class Connection>
DataMap UserData(Connection& c, PlayerKey player) {
    auto query = c.Prepare("SELECT key, value, updated_at, permission FROM user_data WHERE player = $1");
    query.Bind(player);
    return ReadData(query, true);
}

// Checks the quota against what the player would have afterwards (entries replace keys
// of the same name), then writes; false, with nothing written, when it would be over.
template <class Connection>
bool SetUserData(Connection& c, PlayerKey player, const std::map<std::string, std::string>& entries,
                 const std::string& permission, const UserDataQuota& quota, int64_t now) {
    size_t keys = 0;
    size_t bytes = 0;
    // octet_length counts bytes, as size() does for the new entries below; a length in characters
    // would undercount text outside ASCII.
    auto stored = c.Prepare("SELECT key, octet_length(key) + octet_length(value) FROM user_data WHERE player = $1");
    stored.Bind(player);
    while (stored.Next()) {
        // A key about to be replaced is left out here and counted below with its new value. With
        // max_keys 3 and a, b, c stored, sending b gives 2 + 1 = 3 and passes; sending b and d
        // gives 2 + 2 = 4 and is refused.
        if (entries.count(stored.Text(0))) continue;
        ++keys;
        bytes += static_cast<size_t>(stored.Int(1));
    }
    for (const auto& [key, value] : entries) {
        ++keys;
        bytes += key.size() + value.size();
    }
    // Reaching a limit exactly is allowed.
    if (keys > quota.max_keys || bytes > quota.max_bytes) return false;
    // The arguments after `now` fill the first parameters: player is $1 and permission $2,
    // followed by key, value and time. The permission is overwritten along with the value.
    SetEach(c,
            "INSERT INTO user_data (player, permission, key, value, updated_at) VALUES ($1, $2, $3, $4, $5) "
            "ON CONFLICT (player, key) DO UPDATE SET value = excluded.value, "
            "permission = excluded.permission, updated_at = excluded.updated_at",
            entries, now, player, permission);
    return true;
}

template <class Connection>
DataMap PublisherData(Connection& c, PlayerKey player) {
    auto query = c.Prepare("SELECT key, value, updated_at FROM publisher_data WHERE player = $1");
    query.Bind(player);
    return ReadData(query, false);
}

template <class Connection>
void SetPublisherData(Connection& c, PlayerKey player, const std::map<std::string, std::string>& entries,
                      int64_t now) {
    SetEach(c,
            "INSERT INTO publisher_data (player, key, value, updated_at) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (player, key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
            entries, now, player);
}

template <class Connection>
int64_t RemovePublisherData(Connection& c, PlayerKey player, const std::vector<std::string>& keys) {
    // As with SetEach, the extra argument comes first: player is $1 and the key $2.
    return RemoveEach(c, "DELETE FROM publisher_data WHERE player = $1 AND key = $2", keys, player);
}

template <class Connection>
std::map<std::string, double> RemoteSettings(Connection& c) {
    auto query = c.Prepare("SELECT key, value FROM remote_settings");
    std::map<std::string, double> out;
    while (query.Next()) out.emplace(query.Text(0), query.Real(1));
    return out;
}

template <class Connection>
void SetRemoteSettings(Connection& c, const std::map<std::string, double>& settings, int64_t now) {
    SetEach(c,
            "INSERT INTO remote_settings (key, value, updated_at) VALUES ($1, $2, $3) "
            "ON CONFLICT (key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
            settings, now);
}

template <class Connection>
int64_t RemoveRemoteSettings(Connection& c, const std::vector<std::string>& keys) {
    return RemoveEach(c, "DELETE FROM remote_settings WHERE key = $1", keys);
}

template <class Connection>
std::map<std::string, StatisticId> DeclareStatistics(Connection& c, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // DO NOTHING leaves a known statistic's row alone, so it keeps its id and the values
        // stored under that id stay attached.
        c.Prepare("INSERT INTO statistics (name) VALUES ($1) ON CONFLICT (name) DO NOTHING").Bind(name).Run();
    }
    std::map<std::string, StatisticId> out;
    // Returns every stored statistic, including ones not in `names`; ServiceContext drops those
    // from its map.
    auto query = c.Prepare("SELECT name, id FROM statistics");
    while (query.Next()) out.emplace(query.Text(0), query.Int(1));
    return out;
}

template <class Connection>
std::vector<StatisticValue> AllStatisticValues(Connection& c) {
    // Best first within each statistic, with equal values in order of reached_seq: of two players
    // at 50 with reached_seq 3 and 7, the one with 3 comes first.
    auto query = c.Prepare(
        "SELECT statistic, player, value, reached_seq FROM statistic_values "
        "ORDER BY statistic, value DESC, reached_seq");
    std::vector<StatisticValue> out;
    while (query.Next()) out.push_back({query.Int(0), query.Int(1), query.Int(2), query.Int(3)});
    return out;
}

// False, with nothing recorded, when the player would pass max_names_per_day distinct
// names in the UTC day of `now` (days by the server's clock, which the client cannot set).
template <class Connection>
bool AddEvents(Connection& c, PlayerKey player, const std::vector<AnalyticsEvent>& events, size_t max_names_per_day,
               int64_t now) {
    constexpr int64_t kDayMs = 24 * 3600 * 1000;
    std::set<std::string> names;
    // A set, so a name repeated within the batch or already used today counts once.
    for (const AnalyticsEvent& event : events) names.insert(event.name);
    auto today = c.Prepare("SELECT DISTINCT name FROM analytics_events WHERE player = $1 AND received_at >= $2");
    // Epoch time starts at a UTC midnight, so taking off the remainder gives the start of the day:
    // 129600000 is a day and a half, the remainder is 43200000, and the day starts at 86400000.
    today.Bind(player).Bind(now - now % kDayMs);
    while (today.Next()) names.insert(today.Text(0));
    // Names already used today cost nothing more. With a limit of 3 and a, b used, a batch of b,
    // c, c makes 3 and passes; adding d makes 4, and the whole batch is refused.
    if (names.size() > max_names_per_day) return false;
    // Every event gets its own row, repeats included. client_time is stored as sent but plays no
    // part in the daily limit.
    for (const AnalyticsEvent& event : events) {
        c.Prepare("INSERT INTO analytics_events (player, name, client_time, received_at) VALUES ($1, $2, $3, $4)")
            .Bind(player)
            .Bind(event.name)
            .Bind(event.client_time)
            .Bind(now)
            .Run();
    }
    return true;
}

template <class Connection>
std::map<std::string, int64_t> EventCounts(Connection& c) {
    // Counts over all players and all days; a name without events is absent rather than zero.
    auto query = c.Prepare("SELECT name, COUNT(*) FROM analytics_events GROUP BY name");
    std::map<std::string, int64_t> out;
    while (query.Next()) out.emplace(query.Text(0), query.Int(1));
    return out;
}

}  // namespace tabby::server::data
