/*
 * Borrow() takes a connection out of the idle list and wraps it in a Lease, whose destructor puts
 * it back through Return() and wakes one waiter.
 */
#include "server/postgres/pool.h"

namespace tabby::server::postgres {

Pool::Pool(const std::string& url, size_t size) {
    if (size == 0) throw StorageError("the connection pool needs at least one connection");
    for (size_t i = 0; i < size; ++i) idle_.push_back(std::make_unique<Connection>(url));
}

Pool::Lease Pool::Borrow() {
    std::unique_ptr<Connection> connection;
    {
        std::unique_lock lock(mutex_);
        returned_.wait(lock, [&] { return !idle_.empty(); });
        connection = std::move(idle_.back());
        idle_.pop_back();
    }
    // Done outside the lock, so a slow reconnect does not hold up other callers.
    if (!connection->Healthy()) {
        try {
            connection->Reopen();
        } catch (...) {
            // Without this the pool would shrink by one for good.
            Return(std::move(connection));  // tried again by the next caller
            throw;
        }
    }
    return Lease(*this, std::move(connection));
}

void Pool::Return(std::unique_ptr<Connection> connection) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }
    returned_.notify_one();
}

}  // namespace tabby::server::postgres
