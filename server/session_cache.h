#pragma once
// Resolves session tokens to players. Sessions are never revoked before they expire, so a
// remembered session stays right until its expiry; misses fall through to storage.

#include <array>
#include <cstdint>
#include <shared_mutex>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "server/storage.h"

namespace tabby::server {

class SessionCache {
public:
    SessionCache(Storage& storage, size_t capacity) : storage_(storage), shard_capacity_(capacity / kShards + 1) {}

    void Remember(const TokenHash& hash, const SessionInfo& session);
    std::optional<SessionInfo> Find(std::string_view token, int64_t now);

private:
    struct HashOfHash {
        size_t operator()(const TokenHash& hash) const;
    };

    // Split by token hash so that logins on many threads do not queue behind one lock.
    static constexpr size_t kShards = 64;
    struct Shard {
        std::shared_mutex mutex;  // many lookups, few logins
        std::unordered_map<TokenHash, SessionInfo, HashOfHash> sessions;
    };
    Shard& ShardOf(const TokenHash& hash) { return shards_[hash[31] % kShards]; }

    Storage& storage_;
    size_t shard_capacity_;
    std::array<Shard, kShards> shards_;
};

}  // namespace tabby::server
