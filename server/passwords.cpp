/*
 * Hashes and checks passwords with libsodium, which either function starts on first use.
 */
#include "server/passwords.h"

#include <sodium.h>

#include "server/api_error.h"

namespace tabby::server {

namespace {

void StartSodium() {
    // The static runs sodium_init once, even when first calls race. Both 0 and 1 (already started)
    // count as success; a failure is remembered, so later calls throw too.
    static const bool started = sodium_init() >= 0;
    if (!started) throw ApiError(ErrorCode::kInternal, "libsodium could not start");
}

}  // namespace

std::string HashPassword(std::string_view password) {
    StartSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw ApiError(ErrorCode::kInternal, "the password could not be hashed");
    }
    return hash;
}

bool PasswordMatches(const std::string& hash, std::string_view password) {
    StartSodium();
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace tabby::server
