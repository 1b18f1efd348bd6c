#pragma once
// A fixed number of connections shared by the request threads. A caller waits for a free
// one; a connection found broken (the server restarted, the network dropped) is opened
// again before it is handed out, so one lost connection costs one failed call.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/postgres/connection.h"

namespace tabby::server::postgres {

class Pool {
public:
    Pool(const std::string& url, size_t size);

    class Lease {
    public:
        Lease(Pool& pool, std::unique_ptr<Connection> connection) : pool_(pool), connection_(std::move(connection)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { pool_.Return(std::move(connection_)); }
        Connection& operator*() { return *connection_; }
        Connection* operator->() { return connection_.get(); }

    private:
        Pool& pool_;
        std::unique_ptr<Connection> connection_;
    };

    Lease Borrow();

private:
    void Return(std::unique_ptr<Connection> connection);

    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace tabby::server::postgres
