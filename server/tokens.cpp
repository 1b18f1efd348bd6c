#include "server/tokens.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace tabby::server {

namespace {

std::string RandomHex(size_t bytes, const char* digits) {
    std::vector<unsigned char> raw(bytes);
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

std::string NewSessionToken() { return RandomHex(32, "0123456789abcdef"); }

std::string NewPlayerId() { return RandomHex(8, "0123456789ABCDEF"); }

TokenHash HashToken(std::string_view token) {
    TokenHash hash{};
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), hash.data());
    return hash;
}

bool SameSecret(std::string_view a, std::string_view b) {
    // Compare hashes so neither the length nor the content leaks through timing.
    TokenHash ha = HashToken(a);
    TokenHash hb = HashToken(b);
    return CRYPTO_memcmp(ha.data(), hb.data(), ha.size()) == 0;
}

}  // namespace tabby::server
