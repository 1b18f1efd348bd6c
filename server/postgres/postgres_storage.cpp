#include "server/postgres/postgres_storage.h"

#include "server/postgres/schema.h"

namespace tabby::server::postgres {

PostgresStorage::PostgresStorage(const PostgresOptions& options)
    : url_(options.url), pool_(options.url, options.pool_size) {
    Pool::Lease c = pool_.Borrow();
    Migrate(*c);
    channel_ = ChannelOf(*c);
}

void PostgresStorage::Listen(PeerListener& listener) {
    feed_ = std::make_unique<ChangeFeed>(url_, channel_, listener);
}

void PostgresStorage::Announce(Connection& c, const std::string& payload) {
    c.Prepare("SELECT pg_notify($1, $2)").Bind(channel_).Bind(payload).Run();
}

}  // namespace tabby::server::postgres
