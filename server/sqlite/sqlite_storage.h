#pragma once
// The SQLite engine: one file in WAL mode, one writer thread that commits calls in
// batches (see WriteQueue), and a pool of reader connections that never wait for it.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/sqlite/connection.h"
#include "server/sqlite/process_lock.h"
#include "server/sqlite/write_queue.h"
#include "server/engine_storage.h"

namespace tabby::server::sqlite {

struct SqliteOptions {
    std::string path;  // ":memory:" is refused: readers and the writer need one shared file
    Durability durability = Durability::kFull;
    size_t max_batch = 256;
};

class SqliteStorage final : public EngineStorage<SqliteStorage, Connection> {
public:
    explicit SqliteStorage(SqliteOptions options);
    ~SqliteStorage() override;

    std::vector<PlayerRecord> PlayersByKeys(const std::vector<PlayerKey>& players) override;
    StatisticValue SetStatistic(const StatisticValue& value, int64_t now) override;

private:
    friend class EngineStorage<SqliteStorage, Connection>;

    // A reader connection for the length of one call; returned to the pool afterwards.
    class Reader {
    public:
        Reader(SqliteStorage& owner, std::unique_ptr<Connection> connection)
            : owner_(owner), connection_(std::move(connection)) {}
        ~Reader();
        Connection& operator*() { return *connection_; }
        Connection* operator->() { return connection_.get(); }

    private:
        SqliteStorage& owner_;
        std::unique_ptr<Connection> connection_;
    };

    Reader Borrow();

    template <class Work>
    auto Read(Work&& work) {
        Reader reader = Borrow();
        return work(*reader);
    }
    template <class Work>
    auto Write(Work&& work) {
        return writer_->Run(std::forward<Work>(work));
    }
    // One writer: no other transaction can take a key between the read and the insert.
    template <class Work>
    auto Claim(Work&& work) {
        return Write(std::forward<Work>(work));
    }
    // One process per database (the process lock): no one else to tell.
    void Announce(Connection&, const PeerChange&) {}

    SqliteOptions options_;
    std::optional<ProcessLock> lock_;  // taken before any connection opens
    std::unique_ptr<WriteQueue> writer_;
    std::mutex readers_mutex_;
    std::vector<std::unique_ptr<Connection>> idle_readers_;
};

}  // namespace tabby::server::sqlite
