#include "server/postgres/postgres_storage.h"

#include "server/postgres/schema.h"

#include <chrono>
#include <algorithm>
#include <random>
#include <thread>

namespace tabby::server::postgres {

PostgresStorage::PostgresStorage(const PostgresOptions& options)
    : url_(options.url), pool_(options.url, options.pool_size) {
    Pool::Lease c = pool_.Borrow();
    Migrate(*c);
    channel_ = ChannelOf(*c);
}

void PostgresStorage::BackOff(int attempt) {
    thread_local std::minstd_rand random(std::random_device{}());
    int most_us = 100 << std::min(attempt, 8);  // up to about 25 ms
    std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<unsigned>(most_us)));
}

void PostgresStorage::Listen(PeerListener& listener) {
    feed_ = std::make_unique<ChangeFeed>(url_, channel_, listener);
}

void PostgresStorage::Announce(Connection& c, const PeerChange& change) {
    c.Prepare("SELECT pg_notify($1, $2)").Bind(channel_).Bind(Payload(change)).Run();
}

std::vector<PlayerRecord> PostgresStorage::PlayersByKeys(const std::vector<PlayerKey>& players) {
    // The keys travel as one bound array literal (our own numbers), so one statement serves any count.
    std::string keys = "{";
    for (PlayerKey key : players) {
        if (keys.size() > 1) keys += ',';  // appended apart: GCC 12 at -O3 warns falsely on "," + ...
        keys += std::to_string(key);
    }
    keys += '}';
    Pool::Lease c = pool_.Borrow();
    Query query = c->Prepare("SELECT " TABBY_PLAYER_COLUMNS " FROM players WHERE key = ANY($1::bigint[])");
    query.Bind(keys);
    std::vector<PlayerRecord> out;
    while (query.Next()) out.push_back(ReadPlayer(query));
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
        Announce(c, {.kind = PeerChange::Kind::kStatistic, .statistic = stored});
        return stored;
    });
}

}  // namespace tabby::server::postgres
