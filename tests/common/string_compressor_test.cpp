/*
 * Checks the text encoding used for stored progress: a four-byte length, lowest byte first, then a
 * gzip member, all in Base64. Valid text must survive the round trip and damaged input must come
 * back as an error with a message. The helpers build bad input by unpacking a good encoding,
 * changing bytes and packing it again.
 */
#include "common/string_compressor.h"

#include <gtest/gtest.h>

#include <string>

#include "common/base64.h"

namespace tabby {
namespace {

TEST(StringCompressor, RoundTrips) {
    std::string large;
    // Grows the text to at least 102400 bytes, with a changing number so that it is not one
    // repeated block.
    for (int i = 0; large.size() < 100 * 1024; ++i) large += "level " + std::to_string(i) + " solved; ";
    const std::string texts[] = {"", "LevelN1=12;Hint=300", "Mèo con đi dạo ✓ 🐱", large};
    for (const auto& text : texts) {
        auto decoded = StringCompressor::DecompressString(StringCompressor::CompressString(text));
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(decoded.value(), text);
    }
}

// Compares the exact characters, so a change of compression level or header fields fails here even
// when the round trip still works.
TEST(StringCompressor, KnownEncoding) {
    // Made independently: gzip at level 6 with no time stamp and system byte 255.
    EXPECT_EQ(StringCompressor::CompressString("Hello, Tabby!"), "DQAAAB+LCAAAAAAAAP/zSM3JyddRCElMSqpUBACWGQVwDQAAAA==");
}

TEST(StringCompressor, ReadsAnotherEncodersOutput) {
    // A gzip member with a time stamp and another system byte still decodes.
    auto decoded = StringCompressor::DecompressString("EQAAAB+LCAAA8VNlAv87PCfv8Prk/JRUhUdzJiskJ5YAAP0Iu0cRAAAA");
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded.value(), "Ünïcode ✓ cat");
}

std::string EncodeWithPrefix(int32_t prefix, const std::string& text) {
    auto bytes = DecodeBase64(StringCompressor::CompressString(text)).value();
    // The unsigned copy makes the shifts well defined for a negative prefix: -1 is written as four
    // 0xFF bytes, 3 as 3, 0, 0, 0.
    const auto value = static_cast<uint32_t>(prefix);
    for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    return EncodeBase64(bytes);
}

std::string DamageGzipBody(const std::string& text) {
    auto bytes = DecodeBase64(StringCompressor::CompressString(text)).value();
    // A gzip member ends in an eight-byte trailer, so this byte lies just before it; XOR with a
    // nonzero value is certain to change it.
    bytes[bytes.size() - 10] ^= 0x5A;  // inside the deflate data or its checksum
    return EncodeBase64(bytes);
}

TEST(StringCompressor, DamagedInputFailsCleanly) {
    const std::string good = StringCompressor::CompressString("some progress text to protect");
    struct Case {
        const char* what;
        std::string input;
    };
    const Case cases[] = {
        {"not Base64", "not base64 at all!"},
        {"bad length", good.substr(0, good.size() - 1)},
        {"shorter than the prefix", EncodeBase64({1, 2})},
        {"prefix only", EncodeBase64({0, 0, 0, 0})},
        {"damaged gzip", DamageGzipBody("some progress text to protect")},
        {"truncated gzip", EncodeBase64([&] {
             auto bytes = DecodeBase64(good).value();
             // Cuts into the eight-byte trailer, leaving the compressed data whole but the
             // checksum incomplete.
             bytes.resize(bytes.size() - 6);
             return bytes;
         }())},
        {"negative prefix", EncodeWithPrefix(-1, "abc")},
        {"prefix larger than data", EncodeWithPrefix(1000, "abc")},
        {"not UTF-8", StringCompressor::CompressString(std::string("\xC3\x28 broken", 9))},
    };
    for (const auto& c : cases) {
        auto decoded = StringCompressor::DecompressString(c.input);
        EXPECT_FALSE(decoded.ok()) << c.what;
        // EXPECT_FALSE does not stop the loop, so the error is read only when there is one.
        if (!decoded.ok()) {
            EXPECT_FALSE(decoded.error().empty()) << c.what;
        }
    }
}

// The prefix decides how much of the unpacked text is returned: 3 of the six bytes here, while
// 1000 for three bytes is refused above.
TEST(StringCompressor, ShorterPrefixTakesTheFirstBytes) {
    auto decoded = StringCompressor::DecompressString(EncodeWithPrefix(3, "abcdef"));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded.value(), "abc");
}

TEST(Base64, StandardAlphabetWithPadding) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* text;
    };
    const Case cases[] = {{{}, ""}, {{'f'}, "Zg=="}, {{'f', 'o'}, "Zm8="}, {{'f', 'o', 'o'}, "Zm9v"}, {{0xFB, 0xFF}, "+/8="}};
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeBase64(c.bytes), c.text);
        auto decoded = DecodeBase64(c.text);
        ASSERT_TRUE(decoded.ok()) << c.text;
        EXPECT_EQ(decoded.value(), c.bytes);
    }
    // In order: length not a multiple of four, too much padding, data after padding, a line break,
    // and padding in front.
    for (const char* bad : {"Zg=", "Z===", "Zg=a", "Zm9v\n", "=Zg="}) EXPECT_FALSE(DecodeBase64(bad).ok()) << bad;
}

}  // namespace
}  // namespace tabby
