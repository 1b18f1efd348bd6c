/*
 * Makes the server's random identifiers and turns presented secrets into forms that can be stored
 * or compared. A session token is issued as text, and SessionKeyOf later takes the same text apart
 * into the login time it begins with and a hash of the whole. Both directions rely on the same two
 * digit counts, so a change to either count makes tokens already issued unreadable. The functions
 * share no mutable state.
 */
#include "server/tokens.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace tabby::server {

namespace {

// Returns two characters per byte, high half first: 0xAF picks digits[10], then digits[15].
// `digits` must hold at least 16 characters.
std::string RandomHex(size_t bytes, const char* digits) {
    std::vector<unsigned char> raw(bytes);
    // Throwing here keeps the zero-filled buffer from ever becoming a token or an id.
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) {
        throw std::runtime_error("the system random source failed");
    }
    std::string out;
    out.reserve(bytes * 2);
    for (unsigned char b : raw) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

}  // namespace

constexpr size_t kTimeDigits = 12;  // 48 bits of milliseconds last until the year 10889
constexpr size_t kTokenDigits = 64;

std::string NewSessionToken(int64_t issued_at) {
    static const char kDigits[] = "0123456789abcdef";
    std::string token(kTimeDigits, '0');
    auto time = static_cast<uint64_t>(issued_at);
    // Fills from the last digit backwards, so 255 becomes ten zeros and "ff". The test runs before
    // the decrement, which lets the unsigned index reach 0 and stop.
    for (size_t i = kTimeDigits; i-- > 0; time >>= 4) token[i] = kDigits[time & 15];
    return token + RandomHex((kTokenDigits - kTimeDigits) / 2, kDigits);
}

std::optional<SessionKey> SessionKeyOf(std::string_view token) {
    if (token.size() != kTokenDigits) return std::nullopt;
    int64_t issued_at = 0;
    for (size_t i = 0; i < token.size(); ++i) {
        char c = token[i];
        // Uppercase digits are refused, since the hash covers the text itself and another spelling
        // would give another key.
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        // Only the first 12 digits are added up, so the value stays below 2^48 and cannot
        // overflow.
        if (i < kTimeDigits) issued_at = issued_at * 16 + digit;
    }
    return SessionKey{issued_at, HashToken(token)};
}

std::string NewPlayerId() { return RandomHex(8, "0123456789ABCDEF"); }

TokenHash Sha256(std::string_view bytes) {
    TokenHash hash{};
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), hash.data());
    return hash;
}

bool SameSecret(std::string_view a, std::string_view b) {
    // Compare hashes so neither the length nor the content leaks through timing.
    TokenHash ha = HashToken(a);
    TokenHash hb = HashToken(b);
    return CRYPTO_memcmp(ha.data(), hb.data(), ha.size()) == 0;
}

double EstimatedEntropyBits(std::string_view secret) {
    std::array<size_t, 256> counts{};
    for (char c : secret) ++counts[static_cast<unsigned char>(c)];
    double bits = 0;
    for (size_t count : counts) {
        // Skipping absent characters avoids 0 times log2(0), which is not a number. For an empty
        // secret it also means the division by its size is never reached, and the result is 0.
        if (count == 0) continue;
        double share = static_cast<double>(count) / static_cast<double>(secret.size());
        // For "aabb" each letter has a share of 0.5 and adds 2 bits, 4 in total.
        bits -= static_cast<double>(count) * std::log2(share);
    }
    return bits;
}

std::string_view BearerSecret(std::string_view authorization) {
    constexpr std::string_view kScheme = "Bearer ";
    if (authorization.substr(0, kScheme.size()) != kScheme) return {};
    // The result points into the argument's text and must not outlive it.
    return authorization.substr(kScheme.size());
}

}  // namespace tabby::server
