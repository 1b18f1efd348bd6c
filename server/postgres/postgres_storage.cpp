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

void PostgresStorage::Announce(Connection& c, const std::string& payload) {
    c.Prepare("SELECT pg_notify($1, $2)").Bind(channel_).Bind(payload).Run();
}

}  // namespace tabby::server::postgres
