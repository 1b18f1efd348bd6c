#pragma once
// Secrets and identifiers: session tokens (256 random bits, kept only as a SHA-256 hash),
// public player ids, and a constant-time comparison for the operator key.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tabby::server {

using TokenHash = std::array<uint8_t, 32>;

// 64 lowercase hex digits from the system's random source.
std::string NewSessionToken();
// 16 uppercase hex digits; public, shown on leaderboards.
std::string NewPlayerId();
TokenHash HashToken(std::string_view token);
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace tabby::server
