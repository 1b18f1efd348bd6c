/*
 * Keeps reply bodies in shards, each with a recency list, an index into that list and a byte
 * count, which change together under the shard's mutex. Finding an entry moves it to the front,
 * and storing one evicts from the back until the new body fits. The suspended flag is shared by
 * all shards and is read while holding a shard's lock.
 */
#include "server/user_data_cache.h"

namespace tabby::server {

std::optional<std::string> UserDataCache::Find(PlayerKey player) {
    Shard& shard = ShardOf(player);
    std::lock_guard lock(shard.mutex);
    if (suspended_) return std::nullopt;
    auto it = shard.index.find(player);
    if (it == shard.index.end()) return std::nullopt;
    // Splicing relinks the node without copying the body, and the iterator held by the index stays
    // valid.
    shard.recent.splice(shard.recent.begin(), shard.recent, it->second);
    return it->second->body;
}

void UserDataCache::Store(PlayerKey player, const std::string& body) {
    Shard& shard = ShardOf(player);
    std::lock_guard lock(shard.mutex);
    auto it = shard.index.find(player);
    if (it != shard.index.end()) Drop(shard, it->second);
    // Checked under the shard's lock: a Suspend clearing this shard either comes after
    // this store or is seen by it.
    if (suspended_ || body.size() > shard_budget_) return;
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

void UserDataCache::Suspend() {
    // The flag goes up before the clearing; the other way round, a store could refill a shard
    // already emptied.
    suspended_ = true;
    ForgetAll();
}

void UserDataCache::Resume() {
    // Cleared while the flag still refuses stores, so nothing from before can be found once it
    // drops.
    ForgetAll();
    suspended_ = false;
}

void UserDataCache::ForgetAll() {
    for (size_t i = 0; i < shard_count_; ++i) {
        std::lock_guard lock(shards_[i].mutex);
        shards_[i].recent.clear();
        shards_[i].index.clear();
        shards_[i].bytes = 0;
    }
}

void UserDataCache::Drop(Shard& shard, std::list<Entry>::iterator entry) {
    shard.bytes -= entry->body.size();
    // The index entry goes first because its key is read from the node that the next line
    // destroys.
    shard.index.erase(entry->player);
    shard.recent.erase(entry);
}

}  // namespace tabby::server
