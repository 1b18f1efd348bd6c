#include "server/sqlite/sqlite_storage.h"

#include "server/sqlite/schema.h"

namespace tabby::server::sqlite {

SqliteStorage::SqliteStorage(SqliteOptions options) : options_(std::move(options)) {
    if (options_.path.empty() || options_.path == ":memory:") {
        throw StorageError("the database needs a file path");
    }
    lock_.emplace(options_.path);
    auto writer = std::make_unique<Connection>(options_.path, options_.durability, false);
    Migrate(*writer);
    writer_ = std::make_unique<WriteQueue>(std::move(writer), options_.max_batch);
}

SqliteStorage::~SqliteStorage() = default;

SqliteStorage::Reader::~Reader() {
    std::lock_guard lock(owner_.readers_mutex_);
    owner_.idle_readers_.push_back(std::move(connection_));
}

SqliteStorage::Reader SqliteStorage::Read() {
    {
        std::lock_guard lock(readers_mutex_);
        if (!idle_readers_.empty()) {
            std::unique_ptr<Connection> connection = std::move(idle_readers_.back());
            idle_readers_.pop_back();
            return Reader(*this, std::move(connection));
        }
    }
    // The pool grows to the number of threads that read at once and stays there.
    return Reader(*this, std::make_unique<Connection>(options_.path, options_.durability, true));
}

}  // namespace tabby::server::sqlite
