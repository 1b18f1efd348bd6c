#pragma once
// Finished user-data replies per player, least recently read dropped first once the byte
// budget is spent. Reads of a player's own data far outnumber writes, and a reply only
// changes when that player writes, so a write forgets the player's reply and the next read
// rebuilds it from storage.

#include <atomic>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/storage.h"

namespace tabby::server {

class UserDataCache {
public:
    // The budget is split evenly over `shards` independently locked parts.
    explicit UserDataCache(size_t max_bytes, size_t shards = 32)
        : shard_budget_(max_bytes / shards), shard_count_(shards), shards_(std::make_unique<Shard[]>(shards)) {}

    std::optional<std::string> Find(PlayerKey player);
    // A reply larger than a shard's share of the budget is not kept.
    void Store(PlayerKey player, const std::string& body);
    void Forget(PlayerKey player);
    // While other processes' writes cannot be heard, nothing is kept or found.
    void Suspend();
    // Starts again empty.
    void Resume();

private:
    struct Entry {
        PlayerKey player;
        std::string body;
    };
    // Split by player so that reads on many threads do not queue behind one lock.
    struct Shard {
        std::mutex mutex;
        std::list<Entry> recent;  // most recently read first
        std::unordered_map<PlayerKey, std::list<Entry>::iterator> index;
        size_t bytes = 0;
    };
    Shard& ShardOf(PlayerKey player) { return shards_[static_cast<size_t>(player) % shard_count_]; }
    static void Drop(Shard& shard, std::list<Entry>::iterator entry);

    void ForgetAll();

    std::atomic<bool> suspended_{false};
    size_t shard_budget_;
    size_t shard_count_;
    std::unique_ptr<Shard[]> shards_;
};

}  // namespace tabby::server
