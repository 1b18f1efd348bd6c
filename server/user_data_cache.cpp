#include "server/user_data_cache.h"

namespace tabby::server {

std::optional<std::string> UserDataCache::Find(PlayerKey player) {
    Shard& shard = ShardOf(player);
    std::lock_guard lock(shard.mutex);
    auto it = shard.index.find(player);
    if (it == shard.index.end()) return std::nullopt;
    shard.recent.splice(shard.recent.begin(), shard.recent, it->second);
    return it->second->body;
}

void UserDataCache::Store(PlayerKey player, const std::string& body) {
    Shard& shard = ShardOf(player);
    std::lock_guard lock(shard.mutex);
    auto it = shard.index.find(player);
    if (it != shard.index.end()) Drop(shard, it->second);
    if (body.size() > shard_budget_) return;
    while (shard.bytes + body.size() > shard_budget_) Drop(shard, std::prev(shard.recent.end()));
    shard.recent.push_front(Entry{player, body});
    shard.index.emplace(player, shard.recent.begin());
    shard.bytes += body.size();
}

void UserDataCache::Forget(PlayerKey player) {
    Shard& shard = ShardOf(player);
    std::lock_guard lock(shard.mutex);
    auto it = shard.index.find(player);
    if (it != shard.index.end()) Drop(shard, it->second);
}

void UserDataCache::Drop(Shard& shard, std::list<Entry>::iterator entry) {
    shard.bytes -= entry->body.size();
    shard.index.erase(entry->player);
    shard.recent.erase(entry);
}

}  // namespace tabby::server
