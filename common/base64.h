#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace tabby {

std::string EncodeBase64(const std::vector<uint8_t>& bytes);
// Refuses anything but whole, padded groups of the standard alphabet.
Result<std::vector<uint8_t>> DecodeBase64(std::string_view text);

}  // namespace tabby
