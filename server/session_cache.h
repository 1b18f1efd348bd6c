#pragma once
// Resolves session tokens to players; misses fall through to storage. A session ended
// early (logout, revoke) is forgotten here after storage has dropped it, and a lookup
// that read storage before that drop does not put it back (see Shard::epoch).

#include <array>
#include <atomic>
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

    // The count of forgets that Remember compares with: read it before storage makes or
    // reads the session.
    uint64_t Epoch(const TokenHash& hash);
    // Keeps a session storage has just made or read, unless a forget came since `epoch`: a
    // revoke or disable that ran after the session was stored must not be undone here.
    void Remember(const TokenHash& hash, const SessionInfo& session, uint64_t epoch);
    std::optional<SessionInfo> Find(std::string_view token, int64_t now);
    // Call after storage has dropped the session(s).
    void Forget(const TokenHash& hash);
    void ForgetPlayer(PlayerKey player);
    // While sessions ended by other processes cannot be heard of, every lookup reads
    // storage and nothing is remembered.
    void Suspend();
    // Starts again empty.
    void Resume();

private:
    struct HashOfHash {
        size_t operator()(const TokenHash& hash) const;
    };

    // Split by token hash so that logins on many threads do not queue behind one lock.
    static constexpr size_t kShards = 64;
    struct Shard {
        std::shared_mutex mutex;  // many lookups, few logins
        std::unordered_map<TokenHash, SessionInfo, HashOfHash> sessions;
        // Counts forgets; a session read from storage is only remembered if none came between.
        uint64_t epoch = 0;
    };
    Shard& ShardOf(const TokenHash& hash) { return shards_[hash[31] % kShards]; }
    // The caller holds the shard's lock.
    void Insert(Shard& shard, const TokenHash& hash, const SessionInfo& session);
    void ForgetAll();

    std::atomic<bool> suspended_{false};
    Storage& storage_;
    size_t shard_capacity_;
    std::array<Shard, kShards> shards_;
};

}  // namespace tabby::server
