#pragma once
// Saved games, the same on every engine (the statements are written so that SQLite and
// PostgreSQL both take them). Every commit is a new revision. A commit made from the
// revision that is current replaces it; one made from an older revision is kept beside the
// newer one as a conflict, and the next open keeps the version with the longest play time
// (the newest of equals) and drops the rest. The caller runs each in one transaction.

#include <optional>
#include <string>
#include <vector>

#include "server/storage.h"

namespace tabby::server::saved_games {

struct Version {
    int64_t revision;
    int64_t played_time_ms;
    std::string description;
    int64_t modified_at;
};

// Longest play time first, then the newest revision.
template <class Connection>
std::vector<Version> Versions(Connection& c, PlayerKey player, const std::string& name) {
    auto query = c.Prepare(
        "SELECT revision, played_time_ms, description, modified_at FROM saved_games "
        "WHERE player = $1 AND name = $2 ORDER BY played_time_ms DESC, revision DESC");
    query.Bind(player).Bind(name);
    std::vector<Version> out;
    while (query.Next()) out.push_back({query.Int(0), query.Int(1), query.Text(2), query.Int(3)});
    return out;
}

template <class Connection>
std::optional<int64_t> TakeRevision(Connection& c, PlayerKey player, const std::string& name) {
    auto query = c.Prepare(
        "UPDATE saved_game_names SET next_revision = next_revision + 1 WHERE player = $1 AND name = $2 "
        "RETURNING next_revision - 1");
    query.Bind(player).Bind(name);
    if (!query.Next()) return std::nullopt;
    int64_t revision = query.Int(0);
    query.Run();
    return revision;
}

template <class Connection>
void InsertVersion(Connection& c, PlayerKey player, const std::string& name, const Version& version,
                   const std::vector<uint8_t>& data) {
    c.Prepare("INSERT INTO saved_games (player, name, revision, data, played_time_ms, description, modified_at) "
              "VALUES ($1, $2, $3, $4, $5, $6, $7)")
        .Bind(player)
        .Bind(name)
        .Bind(version.revision)
        .BindBlob(data.data(), data.size())
        .Bind(version.played_time_ms)
        .Bind(version.description)
        .Bind(version.modified_at)
        .Run();
}

template <class Connection>
void DeleteVersion(Connection& c, PlayerKey player, const std::string& name, int64_t revision) {
    c.Prepare("DELETE FROM saved_games WHERE player = $1 AND name = $2 AND revision = $3")
        .Bind(player)
        .Bind(name)
        .Bind(revision)
        .Run();
}

template <class Connection>
SavedGameHead Open(Connection& c, PlayerKey player, const std::string& name, int64_t now) {
    bool created = c.Prepare("INSERT INTO saved_game_names (player, name, next_revision) VALUES ($1, $2, 1) "
                             "ON CONFLICT (player, name) DO NOTHING")
                       .Bind(player)
                       .Bind(name)
                       .Run() > 0;
    if (created) InsertVersion(c, player, name, {*TakeRevision(c, player, name), 0, "", now}, {});
    std::vector<Version> versions = Versions(c, player, name);
    for (size_t i = 1; i < versions.size(); ++i) DeleteVersion(c, player, name, versions[i].revision);
    const Version& kept = versions.front();
    return SavedGameHead{kept.revision, kept.played_time_ms, kept.description, kept.modified_at, created};
}

template <class Connection>
std::optional<std::vector<uint8_t>> Read(Connection& c, PlayerKey player, const std::string& name, int64_t revision) {
    auto query = c.Prepare("SELECT data FROM saved_games WHERE player = $1 AND name = $2 AND revision = $3");
    query.Bind(player).Bind(name).Bind(revision);
    if (!query.Next()) return std::nullopt;
    return query.Blob(0);
}

// Absent when the game was never opened.
template <class Connection>
std::optional<CommitOutcome> Commit(Connection& c, PlayerKey player, const std::string& name,
                                    const SavedGameCommit& commit, int64_t now) {
    // Taking the revision locks the game's row first, so commits to one game queue here.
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
}

}  // namespace tabby::server::saved_games
