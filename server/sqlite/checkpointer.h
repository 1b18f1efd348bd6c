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
    Checkpointer(const std::string& path, Durability durability);
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;
    ~Checkpointer();

    // Takes over checkpoints for `writer`, which must outlive this.
    void Watch(Connection& writer);

private:
    static constexpr int kStartPages = 1000;    // SQLite's own automatic threshold
    static constexpr int kInlinePages = 16000;  // about 64 MB of WAL at 4 KB pages

    void Committed(Connection& writer, int wal_pages);
    void Loop();

    Connection connection_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tabby::server::sqlite
