/*
 * Writes RGBA pixels to a PNG file through stb_image_write and turns its zero result into an
 * error.
 */
#include "platform/sdl/png_file.h"

#include <stb_image_write.h>

namespace tabby {

Result<void> WritePng(const std::string& path, int width, int height, const std::uint8_t* pixels) {
    if (width <= 0 || height <= 0) return Error{"cannot write an empty image to " + path};
    // Rows must be packed, with no padding between them.
    if (stbi_write_png(path.c_str(), width, height, 4, pixels, width * 4) == 0) {
        return Error{"could not write the PNG file " + path};
    }
    return {};
}

}  // namespace tabby
