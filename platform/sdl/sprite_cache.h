#pragma once
// Sprite textures by name, pixel size and tint. Sprites are SVG files rasterised for the size
// they are drawn at on this screen (so they stay crisp at any window size), or bitmaps; a
// steady tint is baked into the raster (RasterSettler). Rasters are kept while they are used
// and dropped some seconds after they were last drawn. Soft sprites (big, blurry by design,
// like the full-screen background) are rasterised at half the drawn size each way, then
// stretched with linear filtering: a quarter of the pixels to rasterise, and no visible loss.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/debug_log.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/raster_disk_cache.h"
#include "platform/sdl/raster_settler.h"
#include "platform/draw/sprite_manifest.h"
#include "platform/sdl/surface_turning.h"

namespace tabby {

struct SpriteRaster {
    SDL_Texture* texture = nullptr;
    PixelSize size;       // of the texture; draw it scaled to the wanted size
    bool tinted = false;  // the asked tint is in its pixels; otherwise modulate by it
    bool opaque = false;
    SDL_Texture* core = nullptr;  // its opaque middle, at coreRect (opaque_core.h), or null
    SDL_Rect coreRect{0, 0, 0, 0};
};

class SpriteCache {
public:
    // Names missing from the manifest are looked up as <artDir>/<name>.svg, then .png. Big
    // rasters are kept in `disk` between runs when it is given.
    SpriteCache(SDL_Renderer* renderer, SpriteManifest manifest, std::string artDir, DebugLog& log,
                RasterDiskCache* disk = nullptr, const std::vector<std::string>& softSprites = {});

    // A raster for drawing `name` at `size` with `tint` in `frame`, turned to `orientation`
    // (its size then that of the turned picture); nullptr when the sprite has no image (logged
    // once per name). Valid until the next call.
    const SpriteRaster* Get(std::string_view name, PixelSize size, Color tint, std::int64_t frame,
                            Orientation orientation = {});
    Vec2 Pivot(std::string_view name);

    // Drops rasters not drawn for a while; call once per frame.
    void Sweep(std::int64_t frame);

    int rasterisations() const { return rasterisations_; }
    std::size_t rasterCount() const;

private:
    struct Raster {
        SpriteRaster raster;
        RasterKey key;  // what it was made for
        TextureHandle owner;
        TextureHandle coreOwner;
        std::int64_t lastUsed = 0;
    };
    struct Sprite {
        std::string file;
        Vec2 pivot{0.5f, 0.5f};
        bool loaded = false;
        bool failed = false;
        bool vector = false;  // SVG: rasterised per size; bitmaps have one raster
        bool soft = false;
        std::vector<char> bytes;
        std::uint64_t hash = 0;  // of the bytes, for the disk cache
        std::vector<Raster> rasters;
        RasterSettler settler;
    };
    Sprite& Find(std::string_view name);
    bool Load(Sprite& sprite, std::string_view name);
    Raster* Lookup(Sprite& sprite, RasterKey key);
    Raster* Rasterise(Sprite& sprite, RasterKey key, Orientation orientation, std::int64_t frame);

    SurfaceHandle Draw(Sprite& sprite, PixelSize size);
    SurfaceHandle DrawFile(const Sprite& sprite, PixelSize size);
    SurfaceHandle DrawSoft(const Sprite& sprite, PixelSize size);

    SDL_Renderer* renderer_;
    std::string artDir_;
    DebugLog& log_;
    RasterDiskCache* disk_;
    std::map<std::string, Sprite, std::less<>> sprites_;
    int rasterisations_ = 0;
};

}  // namespace tabby
