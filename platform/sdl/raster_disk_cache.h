#pragma once
// Big sprite rasters kept on disk between runs: a full-screen background costs tens of
// milliseconds to rasterise and a few to read back, so start-up skips the work it did last
// time. Keyed by the image file's bytes and the pixel size; stored as BMP files with alpha
// (written whole, then renamed into place). Beyond the byte budget the files read or written
// longest ago are deleted. A file that does not read back as the expected image is a miss.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/debug_log.h"
#include "platform/sdl/raster_settler.h"
#include "platform/sdl/sdl_handles.h"

namespace tabby {

class RasterDiskCache {
public:
    // Rasters smaller than this are quicker to make again than to read: reading one back
    // costs a few file calls, rasterising even a 160-pixel icon most of a millisecond.
    static constexpr int kWorthKeeping = 16 * 1024;  // pixels

    RasterDiskCache(std::string folder, DebugLog& log, std::uintmax_t budgetBytes = 64u << 20);

    static std::uint64_t HashOf(std::string_view bytes);

    // The raster made before for these bytes at `size`, or null. IMG_LoadSizedSVG fits the
    // image inside the size and rounds its sides up, so the raster may be smaller, or a pixel
    // larger.
    SurfaceHandle Load(std::uint64_t hash, PixelSize size) const;
    void Store(std::uint64_t hash, PixelSize size, SDL_Surface* raster);

    int hits() const { return hits_; }

private:
    std::string FileFor(std::uint64_t hash, PixelSize size) const;
    void Trim() const;

    std::string folder_;
    DebugLog& log_;
    std::uintmax_t budget_;
    bool broken_ = false;  // the folder cannot be written: said once, then left alone
    mutable int hits_ = 0;
    mutable std::vector<char> buffer_;  // the file buffer, made once and reused by every read and write
};

}  // namespace tabby
