// Saved games; the rules are in saved_game_versions.h.
#include "server/postgres/postgres_storage.h"
#include "server/saved_game_versions.h"

namespace tabby::server::postgres {

std::optional<SavedGameHead> PostgresStorage::OpenSavedGame(PlayerKey player, const std::string& name, size_t max_games,
                                                  int64_t now) {
    // Opening runs as a write, and an empty optional from saved_games::Open reaches the caller
    // unchanged.
    return Write([&](Connection& c) { return saved_games::Open(c, player, name, max_games, now); });
}

std::optional<std::vector<uint8_t>> PostgresStorage::ReadSavedGame(PlayerKey player, const std::string& name,
                                                                   int64_t revision) {
    // A read needs only a lease; the connection stays borrowed until the bytes to return are in
    // memory.
    Pool::Lease c = pool_.Borrow();
    return saved_games::Read(*c, player, name, revision);
}

std::optional<CommitOutcome> PostgresStorage::CommitSavedGame(PlayerKey player, const std::string& name,
                                                              const SavedGameCommit& commit, int64_t now) {
    // commit is captured by reference, so it must stay unchanged until Write returns.
    return Write([&](Connection& c) { return saved_games::Commit(c, player, name, commit, now); });
}

}  // namespace tabby::server::postgres
