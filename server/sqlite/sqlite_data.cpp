// Key-value data, remote settings, statistics and analytics; the statements are in data_rows.h.
#include "server/data_rows.h"
#include "server/sqlite/sqlite_storage.h"

namespace tabby::server::sqlite {

DataMap SqliteStorage::TitleData() {
    Reader reader = Read();
    return data::TitleData(*reader);
}

// The entries share one job and its savepoint, so an exception on a later entry takes back the
// earlier ones too.
void SqliteStorage::SetTitleData(const std::map<std::string, std::string>& entries, int64_t now) {
    writer_->Run([&](Connection& c) { data::SetTitleData(c, entries, now); });
}

int64_t SqliteStorage::RemoveTitleData(const std::vector<std::string>& keys) {
    return writer_->Run([&](Connection& c) { return data::RemoveTitleData(c, keys); });
}

// The map is built before the reader goes out of scope, so the result does not depend on the
// pooled connection.
DataMap SqliteStorage::UserData(PlayerKey player) {
    Reader reader = Read();
    return data::UserData(*reader, player);
}

// The quota is checked in the same job that writes, so two calls for one player cannot both use up
// the same remaining room.
bool SqliteStorage::SetUserData(PlayerKey player, const std::map<std::string, std::string>& entries,
                                const std::string& permission, const UserDataQuota& quota, int64_t now) {
    return writer_->Run([&](Connection& c) { return data::SetUserData(c, player, entries, permission, quota, now); });
}

DataMap SqliteStorage::PublisherData(PlayerKey player) {
    Reader reader = Read();
    return data::PublisherData(*reader, player);
}

void SqliteStorage::SetPublisherData(PlayerKey player, const std::map<std::string, std::string>& entries, int64_t now) {
    writer_->Run([&](Connection& c) { data::SetPublisherData(c, player, entries, now); });
}

int64_t SqliteStorage::RemovePublisherData(PlayerKey player, const std::vector<std::string>& keys) {
    return writer_->Run([&](Connection& c) { return data::RemovePublisherData(c, player, keys); });
}

std::map<std::string, double> SqliteStorage::RemoteSettings() {
    Reader reader = Read();
    return data::RemoteSettings(*reader);
}

void SqliteStorage::SetRemoteSettings(const std::map<std::string, double>& settings, int64_t now) {
    writer_->Run([&](Connection& c) { data::SetRemoteSettings(c, settings, now); });
}

int64_t SqliteStorage::RemoveRemoteSettings(const std::vector<std::string>& keys) {
    return writer_->Run([&](Connection& c) { return data::RemoveRemoteSettings(c, keys); });
}

// Names are unique in the statistics table. Running on the writer keeps two callers that declare
// the same new name from both finding it missing.
std::map<std::string, StatisticId> SqliteStorage::DeclareStatistics(const std::vector<std::string>& names) {
    return writer_->Run([&](Connection& c) { return data::DeclareStatistics(c, names); });
}

// Gives the committed state only: a SetStatistic that is still queued is not in the result.
std::vector<StatisticValue> SqliteStorage::AllStatisticValues() {
    Reader reader = Read();
    return data::AllStatisticValues(*reader);
}

StatisticValue SqliteStorage::SetStatistic(const StatisticValue& value, int64_t now) {
    writer_->Run([&](Connection& c) {
        // An unconditional upsert: excluded is the row offered for insert, so the new value
        // replaces the stored one even when it is lower. With 90 stored, a call with 50 leaves 50.
        // The binds must follow the order $1 to $5, as each takes the next index.
        c.Prepare("INSERT INTO statistic_values (statistic, player, value, reached_seq, updated_at) "
                  "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (statistic, player) DO UPDATE SET "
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

// The day's names are counted and the events added in one job, so parallel calls for a player
// cannot pass the limit together.
bool SqliteStorage::AddEvents(PlayerKey player, const std::vector<AnalyticsEvent>& events, size_t max_names_per_day,
                              int64_t now) {
    return writer_->Run([&](Connection& c) { return data::AddEvents(c, player, events, max_names_per_day, now); });
}

std::map<std::string, int64_t> SqliteStorage::EventCounts() {
    Reader reader = Read();
    return data::EventCounts(*reader);
}

}  // namespace tabby::server::sqlite
