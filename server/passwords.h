#pragma once
// Password hashes for backup accounts: Argon2id in libsodium's self-describing text form
// (algorithm, cost and salt travel with the hash, so the cost can rise later).

#include <string>
#include <string_view>

namespace tabby::server {

// At libsodium's interactive cost: about a tenth of a second and 64 MiB per hash. Throws
// ApiError "internal" when the hash cannot be made (out of memory).
std::string HashPassword(std::string_view password);
bool PasswordMatches(const std::string& hash, std::string_view password);

}  // namespace tabby::server
