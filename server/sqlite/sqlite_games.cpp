// Saved games; the rules are in saved_game_versions.h.
#include "server/saved_game_versions.h"
#include "server/sqlite/sqlite_storage.h"

namespace tabby::server::sqlite {

// Runs on the writer because opening may create the game, and the count behind max_games must not
// change before that.
std::optional<SavedGameHead> SqliteStorage::OpenSavedGame(PlayerKey player, const std::string& name, size_t max_games,
                                                  int64_t now) {
    return writer_->Run([&](Connection& c) { return saved_games::Open(c, player, name, max_games, now); });
}

// Reads committed revisions only, without waiting for a commit that is still queued.
std::optional<std::vector<uint8_t>> SqliteStorage::ReadSavedGame(PlayerKey player, const std::string& name,
                                                                 int64_t revision) {
    Reader reader = Read();
    return saved_games::Read(*reader, player, name, revision);
}

// Choosing the next revision and storing the data happen in one job, so two commits to the same
// game cannot take the same revision number.
std::optional<CommitOutcome> SqliteStorage::CommitSavedGame(PlayerKey player, const std::string& name,
                                                            const SavedGameCommit& commit, int64_t now) {
    return writer_->Run([&](Connection& c) { return saved_games::Commit(c, player, name, commit, now); });
}

}  // namespace tabby::server::sqlite
