// Key-value data, remote settings, statistics and analytics.
#include "server/postgres/postgres_storage.h"

namespace tabby::server::postgres {

DataMap PostgresStorage::TitleData() {
    Pool::Lease c = pool_.Borrow();
    Query query = c->Prepare("SELECT key, value, updated_at FROM title_data");
    return ReadData(query, false);
}

void PostgresStorage::SetTitleData(const std::map<std::string, std::string>& entries, int64_t now) {
    Write([&](Connection& c) {
        SetEach(c,
                "INSERT INTO title_data (key, value, updated_at) VALUES ($1, $2, $3) "
                "ON CONFLICT (key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
                entries, now);
    });
}

int64_t PostgresStorage::RemoveTitleData(const std::vector<std::string>& keys) {
    return Write([&](Connection& c) { return RemoveEach(c, "DELETE FROM title_data WHERE key = $1", keys); });
}

DataMap PostgresStorage::UserData(PlayerKey player) {
    Pool::Lease c = pool_.Borrow();
    Query query = c->Prepare("SELECT key, value, updated_at, permission FROM user_data WHERE player = $1");
    query.Bind(player);
    return ReadData(query, true);
}

void PostgresStorage::SetUserData(PlayerKey player, const std::map<std::string, std::string>& entries,
                                  const std::string& permission, int64_t now) {
    Write([&](Connection& c) {
        SetEach(c,
                "INSERT INTO user_data (player, permission, key, value, updated_at) VALUES ($1, $2, $3, $4, $5) "
                "ON CONFLICT (player, key) DO UPDATE SET value = excluded.value, "
                "permission = excluded.permission, updated_at = excluded.updated_at",
                entries, now, player, permission);
        Announce(c, UserDataPayload(player));
    });
}

DataMap PostgresStorage::PublisherData(PlayerKey player) {
    Pool::Lease c = pool_.Borrow();
    Query query = c->Prepare("SELECT key, value, updated_at FROM publisher_data WHERE player = $1");
    query.Bind(player);
    return ReadData(query, false);
}

void PostgresStorage::SetPublisherData(PlayerKey player, const std::map<std::string, std::string>& entries,
                                       int64_t now) {
    Write([&](Connection& c) {
        SetEach(c,
                "INSERT INTO publisher_data (player, key, value, updated_at) VALUES ($1, $2, $3, $4) "
                "ON CONFLICT (player, key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
                entries, now, player);
    });
}

int64_t PostgresStorage::RemovePublisherData(PlayerKey player, const std::vector<std::string>& keys) {
    return Write([&](Connection& c) {
        return RemoveEach(c, "DELETE FROM publisher_data WHERE player = $1 AND key = $2", keys, player);
    });
}

std::map<std::string, double> PostgresStorage::RemoteSettings() {
    Pool::Lease c = pool_.Borrow();
    Query query = c->Prepare("SELECT key, value FROM remote_settings");
    std::map<std::string, double> out;
    while (query.Next()) out.emplace(query.Text(0), query.Real(1));
    return out;
}

void PostgresStorage::SetRemoteSettings(const std::map<std::string, double>& settings, int64_t now) {
    Write([&](Connection& c) {
        SetEach(c,
                "INSERT INTO remote_settings (key, value, updated_at) VALUES ($1, $2, $3) "
                "ON CONFLICT (key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
                settings, now);
    });
}

int64_t PostgresStorage::RemoveRemoteSettings(const std::vector<std::string>& keys) {
    return Write([&](Connection& c) { return RemoveEach(c, "DELETE FROM remote_settings WHERE key = $1", keys); });
}

std::map<std::string, StatisticId> PostgresStorage::DeclareStatistics(const std::vector<std::string>& names) {
    return Write([&](Connection& c) {
        for (const std::string& name : names) {
            c.Prepare("INSERT INTO statistics (name) VALUES ($1) ON CONFLICT (name) DO NOTHING").Bind(name).Run();
        }
        std::map<std::string, StatisticId> out;
        Query query = c.Prepare("SELECT name, id FROM statistics");
        while (query.Next()) out.emplace(query.Text(0), query.Int(1));
        return out;
    });
}

std::vector<StatisticValue> PostgresStorage::AllStatisticValues() {
    Pool::Lease c = pool_.Borrow();
    Query query = c->Prepare(
        "SELECT statistic, player, value, reached_seq FROM statistic_values "
        "ORDER BY statistic, value DESC, reached_seq");
    std::vector<StatisticValue> out;
    while (query.Next()) out.push_back({query.Int(0), query.Int(1), query.Int(2), query.Int(3)});
    return out;
}

StatisticValue PostgresStorage::SetStatistic(const StatisticValue& value, int64_t now) {
    return Write([&](Connection& c) {
        // The order of reaching comes from one sequence for all processes. A player's row
        // is changed by one transaction at a time, so of two changes to it the later commit
        // always has the larger number, which is what lets every process keep the newest.
        Query query = c.Prepare(
            "INSERT INTO statistic_values (statistic, player, value, reached_seq, updated_at) "
            "VALUES ($1, $2, $3, nextval('statistic_seq'), $4) ON CONFLICT (statistic, player) DO UPDATE SET "
            "value = excluded.value, reached_seq = excluded.reached_seq, updated_at = excluded.updated_at "
            "RETURNING reached_seq");
        query.Bind(value.statistic).Bind(value.player).Bind(value.value).Bind(now);
        if (!query.Next()) throw StorageError("the statistic was not stored");
        StatisticValue stored{value.statistic, value.player, value.value, query.Int(0)};
        Announce(c, StatisticPayload(stored));
        return stored;
    });
}

void PostgresStorage::AddEvents(PlayerKey player, const std::vector<AnalyticsEvent>& events, int64_t now) {
    Write([&](Connection& c) {
        for (const AnalyticsEvent& event : events) {
            c.Prepare("INSERT INTO analytics_events (player, name, client_time, received_at) VALUES ($1, $2, $3, $4)")
                .Bind(player)
                .Bind(event.name)
                .Bind(event.client_time)
                .Bind(now)
                .Run();
        }
    });
}

std::map<std::string, int64_t> PostgresStorage::EventCounts() {
    Pool::Lease c = pool_.Borrow();
    Query query = c->Prepare("SELECT name, COUNT(*) FROM analytics_events GROUP BY name");
    std::map<std::string, int64_t> out;
    while (query.Next()) out.emplace(query.Text(0), query.Int(1));
    return out;
}

}  // namespace tabby::server::postgres
