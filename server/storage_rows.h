#pragma once
// Row handling both storage engines share. Each engine has its own Connection and Query
// types with the same surface (Prepare, Bind, Next, Run, Int, Text, ...); these templates
// work on either, so the reading of rows and the loops over entries exist once.

#include <map>
#include <string>
#include <vector>

#include "server/storage.h"

namespace tabby::server {

// The player columns in the order ReadPlayer reads them (a macro so it joins SQL literals).
#define TABBY_PLAYER_COLUMNS "key, id, display_name, avatar_url, country, social_id, social_name, created_at"

template <class Query>
PlayerRecord ReadPlayer(const Query& query) {
    PlayerRecord player;
    player.key = query.Int(0);
    player.id = query.Text(1);
    player.display_name = query.Text(2);
    player.avatar_url = query.Text(3);
    player.country = query.Text(4);
    player.social_id = query.OptionalText(5);
    player.social_name = query.OptionalText(6);
    player.created_at = query.Int(7);
    return player;
}

// Rows of (key, value, updated_at[, permission]).
template <class Query>
DataMap ReadData(Query& query, bool with_permission) {
    DataMap data;
    while (query.Next()) {
        DataEntry entry;
        entry.value = query.Text(1);
        entry.updated_at = query.Int(2);
        if (with_permission) entry.permission = query.Text(3);
        data.emplace(query.Text(0), std::move(entry));
    }
    return data;
}

// Runs `sql` once per entry, binding `prefix...`, the key, the value and `now` in turn.
template <class Connection, class Value, class... Prefix>
void SetEach(Connection& c, const char* sql, const std::map<std::string, Value>& entries, int64_t now,
             Prefix... prefix) {
    for (const auto& [key, value] : entries) {
        auto query = c.Prepare(sql);
        (query.Bind(prefix), ...);
        query.Bind(key).Bind(value).Bind(now).Run();
    }
}

// Runs `sql` once per key, binding `prefix...` and the key; returns the rows removed.
template <class Connection, class... Prefix>
int64_t RemoveEach(Connection& c, const char* sql, const std::vector<std::string>& keys, Prefix... prefix) {
    int64_t removed = 0;
    for (const std::string& key : keys) {
        auto query = c.Prepare(sql);
        (query.Bind(prefix), ...);
        removed += query.Bind(key).Run();
    }
    return removed;
}

}  // namespace tabby::server
