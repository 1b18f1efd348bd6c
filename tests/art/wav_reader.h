#pragma once
// Reads the 16-bit PCM WAV files the game ships, for checking them.

#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"

namespace tabby::test {

struct Wav {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;
};

Result<Wav> ReadWav(const std::string& path);

}  // namespace tabby::test
