#pragma once
// Saved games, the same on every engine (the statements are written so that SQLite and
// PostgreSQL both take them). Every commit is a new revision. A commit made from the
// revision that is current replaces it; one made from an older revision is kept beside the
// newer one as a conflict, and the next open keeps the version with the longest play time
// (the newest of equals) and drops the rest. The caller runs each in one transaction.

#include <algorithm>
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
bool Exists(Connection& c, PlayerKey player, const std::string& name) {
    auto query = c.Prepare("SELECT 1 FROM saved_game_names WHERE player = $1 AND name = $2");
    query.Bind(player).Bind(name);
    return query.Next();
}

template <class Connection>
size_t GameCount(Connection& c, PlayerKey player) {
    auto query = c.Prepare("SELECT COUNT(*) FROM saved_game_names WHERE player = $1");
    query.Bind(player);
    query.Next();
    return static_cast<size_t>(query.Int(0));
}

// Absent, with nothing made, when the game is new and the player has max_games already.
template <class Connection>
std::optional<SavedGameHead> Open(Connection& c, PlayerKey player, const std::string& name, size_t max_games,
                                  int64_t now) {
    bool created = false;
    if (!Exists(c, player, name)) {
        if (GameCount(c, player) >= max_games) return std::nullopt;
        created = c.Prepare("INSERT INTO saved_game_names (player, name, next_revision) VALUES ($1, $2, 1) "
                            "ON CONFLICT (player, name) DO NOTHING")
                      .Bind(player)
                      .Bind(name)
                      .Run() > 0;
        if (created) InsertVersion(c, player, name, {*TakeRevision(c, player, name), 0, "", now}, {});
    }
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

// How long an idempotency key is remembered: far longer than any client retries.
inline constexpr int64_t kIdempotencyKeyLifetimeMs = 24LL * 3600 * 1000;

// The answer given to the commit that first carried this key, or absent when no live
// commit did.
template <class Connection>
std::optional<CommitOutcome> EarlierCommit(Connection& c, PlayerKey player, const IdempotencyKey& key, int64_t now) {
    auto query = c.Prepare(
        "SELECT request_hash, revision, conflict FROM saved_game_commits "
        "WHERE player = $1 AND idempotency_key = $2 AND created_at > $3");
    query.Bind(player).Bind(key.key).Bind(now - kIdempotencyKeyLifetimeMs);
    if (!query.Next()) return std::nullopt;
    std::vector<uint8_t> hash = query.Blob(0);
    bool same = std::equal(hash.begin(), hash.end(), key.request_hash.begin(), key.request_hash.end());
    return CommitOutcome{same ? CommitOutcome::Status::kReplayed : CommitOutcome::Status::kKeyReused, query.Int(1),
                         query.Int(2) != 0};
}

// Remembers the answer under the key, forgetting the player's keys that have run out.
template <class Connection>
void RememberCommit(Connection& c, PlayerKey player, const IdempotencyKey& key, const CommitOutcome& outcome,
                    int64_t now) {
    c.Prepare("DELETE FROM saved_game_commits WHERE player = $1 AND created_at <= $2")
        .Bind(player)
        .Bind(now - kIdempotencyKeyLifetimeMs)
        .Run();
    c.Prepare("INSERT INTO saved_game_commits (player, idempotency_key, request_hash, revision, conflict, created_at) "
              "VALUES ($1, $2, $3, $4, $5, $6)")
        .Bind(player)
        .Bind(key.key)
        .BindBlob(key.request_hash.data(), key.request_hash.size())
        .Bind(outcome.revision)
        .Bind(static_cast<int64_t>(outcome.conflict))
        .Bind(now)
        .Run();
}

// Absent when the game was never opened.
template <class Connection>
std::optional<CommitOutcome> Commit(Connection& c, PlayerKey player, const std::string& name,
                                    const SavedGameCommit& commit, int64_t now) {
    if (commit.idempotency) {
        if (std::optional<CommitOutcome> earlier = EarlierCommit(c, player, *commit.idempotency, now)) return earlier;
    }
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
    if (!conflict) {
        DeleteVersion(c, player, name, base->revision);
    } else {
        // Past the cap, the older versions ranked last go first. The first-ranked older
        // version always stays (the cap is at least 2), so the next open keeps the same
        // survivor it would have kept without this.
        for (size_t kept = versions.size(); kept + 1 > commit.max_versions && kept > 1; --kept) {
            DeleteVersion(c, player, name, versions[kept - 1].revision);
        }
    }
    InsertVersion(c, player, name, next, commit.data);
    CommitOutcome outcome{CommitOutcome::Status::kStored, next.revision, conflict};
    if (commit.idempotency) RememberCommit(c, player, *commit.idempotency, outcome, now);
    return outcome;
}

}  // namespace tabby::server::saved_games
