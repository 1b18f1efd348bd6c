/*
 * Turns text into a Base64 string and back. Compression puts a four-byte length before a gzip
 * member and encodes the whole; decompression undoes these steps in reverse and stops at the first
 * one that fails, passing its message on in a Result. The helpers Gzip and Gunzip work on raw
 * bytes and know nothing of the prefix, so the callers add it and skip it.
 */
#include "common/string_compressor.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "common/base64.h"

namespace tabby {
namespace {

constexpr int kGzipWindowBits = 15 + 16;  // zlib's switch for a gzip wrapper
constexpr size_t kPrefixBytes = 4;

std::vector<uint8_t> Gzip(std::string_view text) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY);
    // A fixed header (no time stamp, "unknown" system) so every platform writes the same bytes.
    gz_header header{};
    header.os = 255;
    // zlib keeps only the pointer, so `header` has to outlive the deflate call that writes it.
    deflateSetHeader(&stream, &header);
    // The bound is asked for after the header is set, since the header counts toward it. Room for
    // the whole output lets a single deflate call with Z_FINISH complete the member.
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(text.size())) + 32);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the buffer to the bytes really written; total_out has to be read before deflateEnd
    // releases the stream state.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

Result<std::vector<uint8_t>> Gunzip(const uint8_t* data, size_t size) {
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) return Error{"cannot start inflating"};
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    int status = Z_OK;
    // Z_OK means there may be more to do, so the loop drains one chunk at a time. Input that stops
    // early ends it too: inflate can then make no progress and returns Z_BUF_ERROR.
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    inflateEnd(&stream);
    // Only Z_STREAM_END shows that the member was complete and that its checksum and length
    // trailer matched.
    if (status != Z_STREAM_END) return Error{"damaged gzip data"};
    return out;
}

}  // namespace

std::string StringCompressor::CompressString(std::string_view text) {
    const auto count = static_cast<uint32_t>(text.size());
    // Lowest byte first, whatever the byte order of the machine: a count of 300 (0x012C) is stored
    // as 2C 01 00 00.
    std::vector<uint8_t> bytes{static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8),
                               static_cast<uint8_t>(count >> 16), static_cast<uint8_t>(count >> 24)};
    const auto member = Gzip(text);
    bytes.insert(bytes.end(), member.begin(), member.end());
    return EncodeBase64(bytes);
}

Result<std::string> StringCompressor::DecompressString(std::string_view text) {
    auto decoded = DecodeBase64(text);
    if (!decoded) return Error{decoded.error()};
    const auto& bytes = decoded.value();
    if (bytes.size() < kPrefixBytes) return Error{"compressed text is shorter than its length prefix"};
    // The bytes are joined as unsigned values, because shifting a large top byte by 24 would
    // overflow a signed int. A set top bit then shows up as a negative count.
    const auto count = static_cast<int32_t>(uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) |
                                            (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24));
    if (count < 0) return Error{"negative length prefix"};
    auto inflated = Gunzip(bytes.data() + kPrefixBytes, bytes.size() - kPrefixBytes);
    if (!inflated) return Error{inflated.error()};
    // A count below the inflated size is accepted and the rest is dropped: 3 with five bytes of
    // data keeps the first three. If that cuts a character in half, the UTF-8 check below rejects
    // the text.
    if (static_cast<size_t>(count) > inflated.value().size()) return Error{"length prefix exceeds the data"};
    std::string result(inflated.value().begin(), inflated.value().begin() + count);
    if (!IsValidUtf8(result)) return Error{"decoded bytes are not UTF-8 text"};
    return result;
}

bool IsValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        size_t length = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused here, before the loop reads its
        // missing bytes.
        if (i + length > bytes.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends
            // as 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code that needs each length, indexed by length. A lower code is an overlong
        // form, such as C0 80, which decodes to 0 in two bytes. Surrogate halves and codes above
        // 0x10FFFF are refused as well.
        static constexpr uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace tabby
