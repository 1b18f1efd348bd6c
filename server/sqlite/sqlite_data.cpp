// Key-value data, remote settings, statistics and analytics.
#include "server/sqlite/sqlite_storage.h"

namespace tabby::server::sqlite {

DataMap SqliteStorage::TitleData() {
    Reader reader = Read();
    Query query = reader->Prepare("SELECT key, value, updated_at FROM title_data");
    return ReadData(query, false);
}

void SqliteStorage::SetTitleData(const std::map<std::string, std::string>& entries, int64_t now) {
    writer_->Run([&](Connection& c) {
        SetEach(c,
                "INSERT INTO title_data (key, value, updated_at) VALUES (?, ?, ?) "
                "ON CONFLICT (key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
                entries, now);
    });
}

int64_t SqliteStorage::RemoveTitleData(const std::vector<std::string>& keys) {
    return writer_->Run([&](Connection& c) { return RemoveEach(c, "DELETE FROM title_data WHERE key = ?", keys); });
}

DataMap SqliteStorage::UserData(PlayerKey player) {
    Reader reader = Read();
    Query query = reader->Prepare("SELECT key, value, updated_at, permission FROM user_data WHERE player = ?");
    query.Bind(player);
    return ReadData(query, true);
}

void SqliteStorage::SetUserData(PlayerKey player, const std::map<std::string, std::string>& entries,
                                const std::string& permission, int64_t now) {
    writer_->Run([&](Connection& c) {
        for (const auto& [key, value] : entries) {
            c.Prepare("INSERT INTO user_data (player, key, value, permission, updated_at) VALUES (?, ?, ?, ?, ?) "
                      "ON CONFLICT (player, key) DO UPDATE SET value = excluded.value, "
                      "permission = excluded.permission, updated_at = excluded.updated_at")
                .Bind(player)
                .Bind(key)
                .Bind(value)
                .Bind(permission)
                .Bind(now)
                .Run();
        }
    });
}

DataMap SqliteStorage::PublisherData(PlayerKey player) {
    Reader reader = Read();
    Query query = reader->Prepare("SELECT key, value, updated_at FROM publisher_data WHERE player = ?");
    query.Bind(player);
    return ReadData(query, false);
}

void SqliteStorage::SetPublisherData(PlayerKey player, const std::map<std::string, std::string>& entries,
                                     int64_t now) {
    writer_->Run([&](Connection& c) {
        SetEach(c,
                "INSERT INTO publisher_data (player, key, value, updated_at) VALUES (?, ?, ?, ?) "
                "ON CONFLICT (player, key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
                entries, now, player);
    });
}

int64_t SqliteStorage::RemovePublisherData(PlayerKey player, const std::vector<std::string>& keys) {
    return writer_->Run([&](Connection& c) {
        return RemoveEach(c, "DELETE FROM publisher_data WHERE player = ? AND key = ?", keys, player);
    });
}

std::map<std::string, double> SqliteStorage::RemoteSettings() {
    Reader reader = Read();
    Query query = reader->Prepare("SELECT key, value FROM remote_settings");
    std::map<std::string, double> out;
    while (query.Next()) out.emplace(query.Text(0), query.Real(1));
    return out;
}

void SqliteStorage::SetRemoteSettings(const std::map<std::string, double>& settings, int64_t now) {
    writer_->Run([&](Connection& c) {
        SetEach(c,
                "INSERT INTO remote_settings (key, value, updated_at) VALUES (?, ?, ?) "
                "ON CONFLICT (key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
                settings, now);
    });
}

int64_t SqliteStorage::RemoveRemoteSettings(const std::vector<std::string>& keys) {
    return writer_->Run([&](Connection& c) { return RemoveEach(c, "DELETE FROM remote_settings WHERE key = ?", keys); });
}

std::map<std::string, StatisticId> SqliteStorage::DeclareStatistics(const std::vector<std::string>& names) {
    return writer_->Run([&](Connection& c) {
        for (const std::string& name : names) {
            c.Prepare("INSERT OR IGNORE INTO statistics (name) VALUES (?)").Bind(name).Run();
        }
        std::map<std::string, StatisticId> out;
        Query query = c.Prepare("SELECT name, id FROM statistics");
        while (query.Next()) out.emplace(query.Text(0), query.Int(1));
        return out;
    });
}

std::vector<StatisticValue> SqliteStorage::AllStatisticValues() {
    Reader reader = Read();
    Query query = reader->Prepare(
        "SELECT statistic, player, value, reached_seq FROM statistic_values "
        "ORDER BY statistic, value DESC, reached_seq");
    std::vector<StatisticValue> out;
    while (query.Next()) out.push_back({query.Int(0), query.Int(1), query.Int(2), query.Int(3)});
    return out;
}

StatisticValue SqliteStorage::SetStatistic(const StatisticValue& value, int64_t now) {
    writer_->Run([&](Connection& c) {
        c.Prepare("INSERT INTO statistic_values (statistic, player, value, reached_seq, updated_at) "
                  "VALUES (?, ?, ?, ?, ?) ON CONFLICT (statistic, player) DO UPDATE SET "
                  "value = excluded.value, reached_seq = excluded.reached_seq, updated_at = excluded.updated_at")
            .Bind(value.statistic)
            .Bind(value.player)
            .Bind(value.value)
            .Bind(value.reached_seq)
            .Bind(now)
            .Run();
    });
    return value;  // one process: its own order is the only one
}

void SqliteStorage::AddEvents(PlayerKey player, const std::vector<AnalyticsEvent>& events, int64_t now) {
    writer_->Run([&](Connection& c) {
        for (const AnalyticsEvent& event : events) {
            c.Prepare("INSERT INTO analytics_events (player, name, client_time, received_at) VALUES (?, ?, ?, ?)")
                .Bind(player)
                .Bind(event.name)
                .Bind(event.client_time)
                .Bind(now)
                .Run();
        }
    });
}

std::map<std::string, int64_t> SqliteStorage::EventCounts() {
    Reader reader = Read();
    Query query = reader->Prepare("SELECT name, COUNT(*) FROM analytics_events GROUP BY name");
    std::map<std::string, int64_t> out;
    while (query.Next()) out.emplace(query.Text(0), query.Int(1));
    return out;
}

}  // namespace tabby::server::sqlite
