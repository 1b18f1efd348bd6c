#pragma once
// Copies committed pages from the WAL into the database file on a thread of its own, so
// the writer never holds a batch of callers while that long copy and its fsync run.
// Commits are durable in the WAL already; this only keeps the WAL from growing.
// The WAL starts over only once every page in it is copied, which a busy writer never
// leaves time for, so after each background pass the writer copies the few pages it
// added meanwhile itself (a short copy: the file was just synced). Should that still not
// happen, the writer checkpoints inline at a hard limit, which keeps the WAL bounded.

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "server/sqlite/connection.h"

namespace tabby::server::sqlite {

class Checkpointer {
public:
    // The background pass starts at `start_pages` of WAL; the writer's own at `inline_pages`.
    Checkpointer(const std::string& path, Durability durability, int start_pages = 1000,
                 int inline_pages = 16000);  // SQLite's own threshold; about 64 MB at 4 KB pages
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;
    ~Checkpointer();

    // Takes over checkpoints for `writer`, which must outlive this.
    void Watch(Connection& writer);

private:
    void Committed(Connection& writer, int wal_pages);
    void Loop();

    int start_pages_;
    int inline_pages_;
    Connection connection_;
    // Held through every pass, so the writer's pass at the limit waits for a background
    // one to end instead of finding the checkpoint busy and letting the WAL grow on.
    std::mutex pass_mutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tabby::server::sqlite
