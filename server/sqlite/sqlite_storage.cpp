/*
 * Opens the database and splits its calls between one write queue and a pool of read-only
 * connections. The constructor locks, migrates and then starts the queue; from there on, reads
 * borrow a connection and writes go to the queue's thread. The pool is the state that reading
 * threads share, guarded by readers_mutex_.
 */
#include "server/sqlite/sqlite_storage.h"

#include "server/sqlite/schema.h"

#include <nlohmann/json.hpp>

namespace tabby::server::sqlite {

SqliteStorage::SqliteStorage(SqliteOptions options) : options_(std::move(options)) {
    if (options_.path.empty() || options_.path == ":memory:") {
        throw StorageError("the database needs a file path");
    }
    // Must come before the first connection, so that a refused second process never touches the
    // database or its schema.
    lock_.emplace(options_.path);
    auto writer = std::make_unique<Connection>(options_.path, options_.durability, false);
    // Runs before the queue's thread exists, while this thread is still the connection's only
    // user, and before any reader can see an old layout.
    Migrate(*writer);
    writer_ = std::make_unique<WriteQueue>(std::move(writer), options_.max_batch);
}

// Members go in reverse order: the queue finishes its jobs and joins its thread before the process
// lock is released.
SqliteStorage::~SqliteStorage() = default;

SqliteStorage::Reader::~Reader() {
    std::lock_guard lock(owner_.readers_mutex_);
    owner_.idle_readers_.push_back(std::move(connection_));
}

SqliteStorage::Reader SqliteStorage::Borrow() {
    {
        std::lock_guard lock(readers_mutex_);
        if (!idle_readers_.empty()) {
            std::unique_ptr<Connection> connection = std::move(idle_readers_.back());
            idle_readers_.pop_back();
            // Built directly in the caller's object. A moved-from Reader would put a null
            // connection into the pool when destroyed.
            return Reader(*this, std::move(connection));
        }
    }
    // The pool grows to the number of threads that read at once and stays there.
    return Reader(*this, std::make_unique<Connection>(options_.path, options_.durability, true));
}

std::vector<PlayerRecord> SqliteStorage::PlayersByKeys(const std::vector<PlayerKey>& players) {
    // The keys travel as one bound JSON array, so one statement serves any count.
    std::string keys = nlohmann::json(players).dump();
    Reader reader = Borrow();
    Query query = reader->Prepare("SELECT " TABBY_PLAYER_COLUMNS
                                  " FROM players WHERE key IN (SELECT value FROM json_each($1))");
    query.Bind(keys);
    std::vector<PlayerRecord> out;
    while (query.Next()) out.push_back(ReadPlayer(query));
    return out;
}

StatisticValue SqliteStorage::SetStatistic(const StatisticValue& value, int64_t now) {
    writer_->Run([&](Connection& c) {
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

}  // namespace tabby::server::sqlite
