#pragma once
// Resolves session tokens to players. Sessions are never revoked before they expire, so a
// remembered session stays right until its expiry; misses fall through to storage.

#include <cstdint>
#include <shared_mutex>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "server/storage.h"

namespace tabby::server {

class SessionCache {
public:
    SessionCache(Storage& storage, size_t capacity) : storage_(storage), capacity_(capacity) {}

    void Remember(const TokenHash& hash, const SessionInfo& session);
    std::optional<SessionInfo> Find(std::string_view token, int64_t now);

private:
    struct HashOfHash {
        size_t operator()(const TokenHash& hash) const;
    };

    Storage& storage_;
    size_t capacity_;
    std::shared_mutex mutex_;  // many lookups, few logins
    std::unordered_map<TokenHash, SessionInfo, HashOfHash> sessions_;
};

// True for the shape NewSessionToken() makes; anything else is refused without a lookup.
bool LooksLikeToken(std::string_view token);

}  // namespace tabby::server
