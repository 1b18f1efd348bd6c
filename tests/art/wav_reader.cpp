/*
 * Loads a WAV file whole and walks its RIFF chunks up to the first "data" chunk, whose samples it
 * returns in file order, channels still interleaved. Chunks it does not use are skipped by their
 * size. The format chunk has to come first, because its fields decide whether the data can be
 * read; failures come back as an Error naming the path.
 */
#include "tests/art/wav_reader.h"

#include <fstream>
#include <iterator>

namespace tabby::test {
namespace {

// Does no bounds check; callers make sure that at + size stays within bytes.
std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

}  // namespace

Result<Wav> ReadWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Error{"cannot open " + path};
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
        return Error{path + " is not a RIFF WAVE file"};
    }
    Wav wav;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string tag(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const std::size_t size = Little(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) return Error{path + ": chunk \"" + tag + "\" runs past the end"};
        if (tag == "fmt " && size >= 16) {
            if (Little(bytes, body, 2) != 1) return Error{path + " is not PCM"};
            wav.channels = static_cast<int>(Little(bytes, body + 2, 2));
            wav.sampleRate = static_cast<int>(Little(bytes, body + 4, 4));
            wav.bitsPerSample = static_cast<int>(Little(bytes, body + 14, 2));
            haveFormat = true;
        } else if (tag == "data") {
            if (!haveFormat || wav.bitsPerSample != 16) return Error{path + ": data before a 16-bit format"};
            // An odd last byte is dropped: size 5 gives two samples.
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                wav.samples.push_back(static_cast<std::int16_t>(Little(bytes, body + i, 2)));
            }
            return wav;
        }
        // Chunks are padded to even length: a body of 5 bytes at 20 puts the next header at 26.
        at = body + size + (size % 2);
    }
    return Error{path + " has no data chunk"};
}

}  // namespace tabby::test
