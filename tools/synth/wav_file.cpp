/*
 * Builds a complete WAV image in memory, then writes it to disk in one go. EncodeWav lays down the
 * 44-byte header field by field and appends the samples, and WriteWav opens the target only once
 * that buffer is ready. The order of the Put calls is the file format itself, so they cannot be
 * rearranged.
 */
#include "tools/synth/wav_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace tabby::synth {
namespace {

// Lowest byte first, as RIFF wants on any host: 0x1234 in two bytes goes out as 0x34, 0x12.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The bytes that follow this field: the 36 left of the header, plus the data.
    Put(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, static_cast<std::uint32_t>(sampleRate), 4);
    Put(out, static_cast<std::uint32_t>(sampleRate * 2), 4);  // bytes per second
    Put(out, 2, 2);                                            // bytes per frame
    Put(out, 16, 2);                                           // bits per sample
    PutTag(out, "data");
    Put(out, dataBytes, 4);
    for (float sample : samples) {
        const double clipped = std::clamp(static_cast<double>(sample), -1.0, 1.0);
        const auto value = static_cast<std::int16_t>(std::lround(clipped * 32767));
        Put(out, static_cast<std::uint16_t>(value), 2);
    }
    return out;
}

Result<std::size_t> WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    const std::vector<std::uint8_t> bytes = EncodeWav(samples, sampleRate);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return Error{"cannot open " + path + " for writing"};
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only here; the destructor would hide that error.
    if (!file.flush()) return Error{"cannot write " + path};
    return bytes.size();
}

}  // namespace tabby::synth
