/*
 * Moves WAL checkpoints off the writer's commits. Each commit reports the WAL's size to Committed,
 * which does nothing, wakes the thread in Loop, or has the writer checkpoint itself. With the
 * defaults, 999 pages do nothing, 1000 wake the thread and 16000 make the writer do it.
 */
#include "server/sqlite/checkpointer.h"

namespace tabby::server::sqlite {

Checkpointer::Checkpointer(const std::string& path, Durability durability, int start_pages, int inline_pages)
    : start_pages_(start_pages),
      inline_pages_(inline_pages),
      connection_(path, durability, false),
      thread_([this] { Loop(); }) {}

Checkpointer::~Checkpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Checkpointer::Watch(Connection& writer) {
    writer.OnCommit([this, &writer](int wal_pages) { Committed(writer, wal_pages); });
}

void Checkpointer::Committed(Connection& writer, int wal_pages) {
    if (wal_pages >= inline_pages_) {
        std::lock_guard pass(pass_mutex_);
        writer.Checkpoint();
    } else if (wal_pages >= start_pages_) {
        {
            std::lock_guard lock(mutex_);
            due_ = true;
        }
        wake_.notify_one();
    }
}

void Checkpointer::Loop() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || due_; });
            if (stopping_) return;
            // Cleared before the pass, so a commit that arrives during it can ask for another.
            due_ = false;
        }
        std::lock_guard pass(pass_mutex_);
        connection_.Checkpoint();
    }
}

}  // namespace tabby::server::sqlite
