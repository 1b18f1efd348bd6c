#pragma once
// 16-bit mono PCM WAV files.

#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"

namespace tabby::synth {

// Samples in -1..1 become 16-bit integers, rounded and clipped.
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate);

// Returns the number of bytes written.
Result<std::size_t> WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

}  // namespace tabby::synth
