#pragma once
// The compressed text form of backups and of packed backend values: Base64 of a 4-byte
// little-endian signed byte count of the UTF-8 text followed by one gzip member of it.

#include <string>
#include <string_view>

#include "common/result.h"

namespace tabby {

class StringCompressor {
public:
    static std::string CompressString(std::string_view text);
    // Fails with a message for text that is not Base64, shorter than the length prefix,
    // a damaged gzip member, a length that does not fit the data, or bytes that are not UTF-8.
    static Result<std::string> DecompressString(std::string_view text);
};

bool IsValidUtf8(std::string_view bytes);

}  // namespace tabby
