#pragma once
// PNG files of rendered frames.

#include <cstdint>
#include <string>

#include "common/result.h"

namespace tabby {

// `pixels` holds width * height RGBA pixels, rows top to bottom, bytes in R, G, B, A order.
Result<void> WritePng(const std::string& path, int width, int height, const std::uint8_t* pixels);

}  // namespace tabby
