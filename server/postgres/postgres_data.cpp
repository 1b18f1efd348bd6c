// Key-value data, remote settings, statistics and analytics; the statements are in data_rows.h.
#include "server/data_rows.h"
#include "server/postgres/postgres_storage.h"

namespace tabby::server::postgres {

DataMap PostgresStorage::TitleData() {
    // Reads take a lease directly, while changes go through Write, whose lambda result becomes the
    // method's result.
    Pool::Lease c = pool_.Borrow();
    return data::TitleData(*c);
}

void PostgresStorage::SetTitleData(const std::map<std::string, std::string>& entries, int64_t now) {
    Write([&](Connection& c) { data::SetTitleData(c, entries, now); });
}

int64_t PostgresStorage::RemoveTitleData(const std::vector<std::string>& keys) {
    return Write([&](Connection& c) { return data::RemoveTitleData(c, keys); });
}

DataMap PostgresStorage::UserData(PlayerKey player) {
    Pool::Lease c = pool_.Borrow();
    return data::UserData(*c, player);
}

bool PostgresStorage::SetUserData(PlayerKey player, const std::map<std::string, std::string>& entries,
                                  const std::string& permission, const UserDataQuota& quota, int64_t now) {
    return Write([&](Connection& c) {
        // A false result returns before the announcement, so listeners are not sent to read data
        // again for nothing.
        if (!data::SetUserData(c, player, entries, permission, quota, now)) return false;
        Announce(c, UserDataPayload(player));
        return true;
    });
}

DataMap PostgresStorage::PublisherData(PlayerKey player) {
    Pool::Lease c = pool_.Borrow();
    return data::PublisherData(*c, player);
}

void PostgresStorage::SetPublisherData(PlayerKey player, const std::map<std::string, std::string>& entries, int64_t now) {
    // Unlike SetUserData, this announces nothing, so a ChangeFeed does not report publisher data.
    Write([&](Connection& c) { data::SetPublisherData(c, player, entries, now); });
}

int64_t PostgresStorage::RemovePublisherData(PlayerKey player, const std::vector<std::string>& keys) {
    return Write([&](Connection& c) { return data::RemovePublisherData(c, player, keys); });
}

std::map<std::string, double> PostgresStorage::RemoteSettings() {
    Pool::Lease c = pool_.Borrow();
    return data::RemoteSettings(*c);
}

void PostgresStorage::SetRemoteSettings(const std::map<std::string, double>& settings, int64_t now) {
    Write([&](Connection& c) { data::SetRemoteSettings(c, settings, now); });
}

int64_t PostgresStorage::RemoveRemoteSettings(const std::vector<std::string>& keys) {
    return Write([&](Connection& c) { return data::RemoveRemoteSettings(c, keys); });
}

std::map<std::string, StatisticId> PostgresStorage::DeclareStatistics(const std::vector<std::string>& names) {
    // Runs as a write, although what the caller wants back is a map of ids.
    return Write([&](Connection& c) { return data::DeclareStatistics(c, names); });
}

std::vector<StatisticValue> PostgresStorage::AllStatisticValues() {
    Pool::Lease c = pool_.Borrow();
    return data::AllStatisticValues(*c);
}

// Stores one value and returns it with its new reached_seq; the reached_seq passed in is ignored.
// For statistic 3, player 42 and value 900, with 57 next in the sequence, the returned value holds
// 3, 42, 900 and 57, and the same value is announced.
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
        // Bind order must follow the $ numbers: now is $4 although updated_at is the fifth column,
        // because nextval fills the fourth.
        query.Bind(value.statistic).Bind(value.player).Bind(value.value).Bind(now);
        // This call is what runs the statement, and the upsert returns one row whether it inserted
        // or updated; without it there would be no result for Int(0) to read.
        if (!query.Next()) throw StorageError("the statistic was not stored");
        // nextval is not rolled back, so a transaction that fails leaves a gap: reached_seq gives
        // an order, not a count.
        StatisticValue stored{value.statistic, value.player, value.value, query.Int(0)};
        // The query is still alive here, which is fine because libpq has already fetched its whole
        // result, leaving the connection free for another statement.
        Announce(c, StatisticPayload(stored));
        return stored;
    });
}

bool PostgresStorage::AddEvents(PlayerKey player, const std::vector<AnalyticsEvent>& events, size_t max_names_per_day,
                                int64_t now) {
    return Write([&](Connection& c) { return data::AddEvents(c, player, events, max_names_per_day, now); });
}

std::map<std::string, int64_t> PostgresStorage::EventCounts() {
    Pool::Lease c = pool_.Borrow();
    return data::EventCounts(*c);
}

}  // namespace tabby::server::postgres
