// Compressed text arrives in backups and backend values: whatever the bytes, decompressing
// either fails with a message or gives UTF-8 text that compresses and decompresses to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/string_compressor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tabby::Result<std::string> decoded = tabby::StringCompressor::DecompressString(text);
    if (!decoded) {
        if (decoded.error().empty()) std::abort();
        return 0;
    }
    if (!tabby::IsValidUtf8(decoded.value())) std::abort();
    tabby::Result<std::string> again =
        tabby::StringCompressor::DecompressString(tabby::StringCompressor::CompressString(decoded.value()));
    if (!again || again.value() != decoded.value()) std::abort();
    return 0;
}
