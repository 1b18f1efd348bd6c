#pragma once
// Secrets and identifiers: session tokens (the login time and 208 random bits, kept only
// as the time and a SHA-256 hash), public player ids, and a constant-time comparison for
// the operator key.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabby::server {

using TokenHash = std::array<uint8_t, 32>;

// How a session is stored and found. The login time leads the key so that new sessions
// are appended at the end of the table instead of landing on a random page each.
struct SessionKey {
    int64_t issued_at = 0;
    TokenHash token_hash{};
};

// 64 lowercase hex digits: 12 of `issued_at` (milliseconds), then 52 from the system's
// random source.
std::string NewSessionToken(int64_t issued_at);
// The key of a token of that shape; absent for anything else, which is refused unseen.
std::optional<SessionKey> SessionKeyOf(std::string_view token);
// 16 uppercase hex digits; public, shown on leaderboards.
std::string NewPlayerId();
TokenHash Sha256(std::string_view bytes);
inline TokenHash HashToken(std::string_view token) { return Sha256(token); }
bool SameSecret(std::string_view a, std::string_view b);
// The secret of an "Authorization: Bearer <secret>" value; empty for any other form.
std::string_view BearerSecret(std::string_view authorization);
// A simple estimate of a secret's strength in bits: its length times the Shannon entropy
// of its own character frequencies. Repeats and short alphabets score low; 64 random hex
// digits score about 240.
double EstimatedEntropyBits(std::string_view secret);

}  // namespace tabby::server
