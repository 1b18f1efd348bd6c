/*
 * Answers token lookups from sharded maps and falls back to storage on a miss. Find notes the
 * shard's epoch, reads storage without the lock, and hands both to Remember, which stores the
 * session only if no forget has raised the epoch meanwhile. Suspend turns the maps off, and Resume
 * starts them again empty.
 */
#include "server/session_cache.h"

#include <cstring>
#include <mutex>

#include "server/tokens.h"

namespace tabby::server {

size_t SessionCache::HashOfHash::operator()(const TokenHash& hash) const {
    size_t out;
    // Uses the leading bytes, while ShardOf uses byte 31, so entries sharing a shard still spread
    // over its buckets.
    std::memcpy(&out, hash.data(), sizeof(out));  // already uniformly random
    return out;
}

void SessionCache::Insert(Shard& shard, const TokenHash& hash, const SessionInfo& session) {
    if (suspended_) return;
    // A full shard is emptied whole, with no eviction order to maintain. A capacity of 100000
    // gives 100000 / 64 + 1 = 1563 sessions per shard.
    if (shard.sessions.size() >= shard_capacity_) shard.sessions.clear();  // storage still has them all
    shard.sessions[hash] = session;
}

uint64_t SessionCache::Epoch(const TokenHash& hash) {
    Shard& shard = ShardOf(hash);
    std::shared_lock lock(shard.mutex);
    return shard.epoch;
}

void SessionCache::Remember(const TokenHash& hash, const SessionInfo& session, uint64_t epoch) {
    Shard& shard = ShardOf(hash);
    std::unique_lock lock(shard.mutex);
    if (shard.epoch == epoch) Insert(shard, hash, session);
}

std::optional<SessionInfo> SessionCache::Find(std::string_view token, int64_t now) {
    std::optional<SessionKey> key = SessionKeyOf(token);
    if (!key) return std::nullopt;
    const TokenHash& hash = key->token_hash;
    Shard& shard = ShardOf(hash);
    uint64_t epoch = 0;
    {
        std::shared_lock lock(shard.mutex);
        auto it = suspended_ ? shard.sessions.end() : shard.sessions.find(hash);
        if (it != shard.sessions.end()) {
            // An expired entry stays until the cache is next cleared; it is never used.
            if (it->second.expires_at > now) return it->second;
            return std::nullopt;
        }
        epoch = shard.epoch;
    }
    std::optional<SessionInfo> stored = storage_.FindSession(*key, now);
    if (stored) Remember(hash, *stored, epoch);
    return stored;
}

void SessionCache::Forget(const TokenHash& hash) {
    Shard& shard = ShardOf(hash);
    std::unique_lock lock(shard.mutex);
    shard.sessions.erase(hash);
    // Raised even when nothing was erased, because a lookup may have read this session from
    // storage and not stored it yet.
    ++shard.epoch;
}

void SessionCache::ForgetPlayer(PlayerKey player) {
    for (Shard& shard : shards_) {
        std::unique_lock lock(shard.mutex);
        std::erase_if(shard.sessions, [player](const auto& item) { return item.second.player == player; });
        ++shard.epoch;
    }
}

void SessionCache::Suspend() {
    // The flag goes up before the clearing, so an insert that missed it is wiped and later ones
    // store nothing.
    suspended_ = true;
    ForgetAll();
}

void SessionCache::Resume() {
    ForgetAll();  // and every lookup that read storage meanwhile stores nothing
    suspended_ = false;
}

void SessionCache::ForgetAll() {
    for (Shard& shard : shards_) {
        std::unique_lock lock(shard.mutex);
        shard.sessions.clear();
        ++shard.epoch;
    }
}

}  // namespace tabby::server
