// Saved games. Every commit is a new revision. A commit made from the revision that is
// current replaces it; one made from an older revision is kept beside the newer one as a
// conflict, and the next open keeps the version with the longest play time (the newest
// of equals) and drops the rest.
#include "server/sqlite/sqlite_storage.h"

namespace tabby::server::sqlite {

namespace {

struct Version {
    int64_t revision;
    int64_t played_time_ms;
    std::string description;
    int64_t modified_at;
};

// Longest play time first, then the newest revision.
std::vector<Version> Versions(Connection& c, PlayerKey player, const std::string& name) {
    Query query = c.Prepare(
        "SELECT revision, played_time_ms, description, modified_at FROM saved_games "
        "WHERE player = ? AND name = ? ORDER BY played_time_ms DESC, revision DESC");
    query.Bind(player).Bind(name);
    std::vector<Version> out;
    while (query.Next()) out.push_back({query.Int(0), query.Int(1), query.Text(2), query.Int(3)});
    return out;
}

std::optional<int64_t> TakeRevision(Connection& c, PlayerKey player, const std::string& name) {
    Query query = c.Prepare(
        "UPDATE saved_game_names SET next_revision = next_revision + 1 WHERE player = ? AND name = ? "
        "RETURNING next_revision - 1");
    query.Bind(player).Bind(name);
    if (!query.Next()) return std::nullopt;
    int64_t revision = query.Int(0);
    query.Run();
    return revision;
}

void InsertVersion(Connection& c, PlayerKey player, const std::string& name, const Version& version,
                   const std::vector<uint8_t>& data) {
    c.Prepare("INSERT INTO saved_games (player, name, revision, data, played_time_ms, description, modified_at) "
              "VALUES (?, ?, ?, ?, ?, ?, ?)")
        .Bind(player)
        .Bind(name)
        .Bind(version.revision)
        .BindBlob(data.data(), data.size())
        .Bind(version.played_time_ms)
        .Bind(version.description)
        .Bind(version.modified_at)
        .Run();
}

void DeleteVersion(Connection& c, PlayerKey player, const std::string& name, int64_t revision) {
    c.Prepare("DELETE FROM saved_games WHERE player = ? AND name = ? AND revision = ?")
        .Bind(player)
        .Bind(name)
        .Bind(revision)
        .Run();
}

}  // namespace

SavedGameHead SqliteStorage::OpenSavedGame(PlayerKey player, const std::string& name, int64_t now) {
    return writer_->Run([&](Connection& c) {
        bool created = c.Prepare("INSERT OR IGNORE INTO saved_game_names (player, name, next_revision) VALUES (?, ?, 1)")
                           .Bind(player)
                           .Bind(name)
                           .Run() > 0;
        if (created) InsertVersion(c, player, name, {*TakeRevision(c, player, name), 0, "", now}, {});
        std::vector<Version> versions = Versions(c, player, name);
        for (size_t i = 1; i < versions.size(); ++i) DeleteVersion(c, player, name, versions[i].revision);
        const Version& kept = versions.front();
        return SavedGameHead{kept.revision, kept.played_time_ms, kept.description, kept.modified_at, created};
    });
}

std::optional<std::vector<uint8_t>> SqliteStorage::ReadSavedGame(PlayerKey player, const std::string& name,
                                                                 int64_t revision) {
    Reader reader = Read();
    Query query = reader->Prepare("SELECT data FROM saved_games WHERE player = ? AND name = ? AND revision = ?");
    query.Bind(player).Bind(name).Bind(revision);
    if (!query.Next()) return std::nullopt;
    return query.Blob(0);
}

std::optional<CommitOutcome> SqliteStorage::CommitSavedGame(PlayerKey player, const std::string& name,
                                                            const SavedGameCommit& commit, int64_t now) {
    return writer_->Run([&](Connection& c) -> std::optional<CommitOutcome> {
        std::optional<int64_t> revision = TakeRevision(c, player, name);
        if (!revision) return std::nullopt;
        std::vector<Version> versions = Versions(c, player, name);
        const Version* base = nullptr;
        for (const Version& v : versions) {
            if (v.revision == commit.base_revision) base = &v;
        }
        Version next{*revision, commit.played_time_ms.value_or(base ? base->played_time_ms : 0),
                     commit.description.value_or(base ? base->description : ""), now};
        bool conflict = !(base && versions.size() == 1);
        if (!conflict) DeleteVersion(c, player, name, base->revision);
        InsertVersion(c, player, name, next, commit.data);
        return CommitOutcome{next.revision, conflict};
    });
}

}  // namespace tabby::server::sqlite
