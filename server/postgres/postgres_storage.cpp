#include "server/postgres/postgres_storage.h"

#include "server/postgres/schema.h"

namespace tabby::server::postgres {

PostgresStorage::PostgresStorage(const PostgresOptions& options) : pool_(options.url, options.pool_size) {
    Pool::Lease c = pool_.Borrow();
    Migrate(*c);
}

}  // namespace tabby::server::postgres
