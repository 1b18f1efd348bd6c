/*
 * Turns sprite files into textures on demand and keeps them per sprite, keyed by size, tint and
 * orientation. Get drives it all: Find and Load supply the file's bytes, Lookup searches the
 * existing rasters, and Rasterise makes a new one through Draw, an optional turn and an upload.
 * While the size or tint keeps changing, Get falls back on a shared untinted raster that the
 * caller scales and modulates. A sprite that fails once stays failed, so its error is not logged
 * in every frame. Sweep frees textures by the frame number Get last stored in them.
 */
#include "platform/sdl/sprite_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/sdl/surface_doubling.h"
#include "platform/sdl/texture_upload.h"

namespace tabby {
namespace {

// Rasters unused for this many frames (about ten seconds) are freed; checked this often.
constexpr std::int64_t kKeepFrames = 600;
constexpr std::int64_t kSweepEvery = 60;

// Fails just when the file cannot be opened; an empty file counts as read and leaves `out` empty.
bool ReadFile(const std::string& path, std::vector<char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, SpriteManifest manifest, std::string artDir, DebugLog& log,
                         RasterDiskCache* disk, const std::vector<std::string>& softSprites)
    : renderer_(renderer), artDir_(std::move(artDir)), log_(log), disk_(disk) {
    for (auto& [name, info] : manifest) {
        Sprite& s = sprites_[name];
        s.file = std::move(info.file);
        s.pivot = info.pivot;
    }
    // Find adds names the manifest lacks, so a soft sprite may also be one that is looked up by
    // file name.
    for (const std::string& name : softSprites) Find(name).soft = true;
}

// An unknown name gets an entry too, which then remembers the outcome of its file search. The
// map's transparent comparison finds a string_view without building a string, and map nodes do not
// move, so the reference survives later insertions.
SpriteCache::Sprite& SpriteCache::Find(std::string_view name) {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) it = sprites_.emplace(std::string(name), Sprite{}).first;
    return it->second;
}

bool SpriteCache::Load(Sprite& sprite, std::string_view name) {
    if (sprite.loaded) return !sprite.failed;
    // Set before the attempt, so that a failure is remembered as well and the disk is not searched
    // again.
    sprite.loaded = true;
    namespace fs = std::filesystem;
    if (sprite.file.empty()) {
        for (const char* ext : {".svg", ".png"}) {
            const fs::path candidate = fs::path(artDir_) / (std::string(name) + ext);
            if (fs::exists(candidate)) {
                sprite.file = candidate.string();
                break;
            }
        }
    }
    sprite.vector = fs::path(sprite.file).extension() == ".svg";
    if (sprite.file.empty() || !ReadFile(sprite.file, sprite.bytes)) {
        log_.LogError(std::string("Sprite \"").append(name).append("\" has no image") +
                      (sprite.file.empty() ? std::string(" in ") + artDir_ : ": cannot read " + sprite.file));
        sprite.failed = true;
    }
    // Taken from the contents rather than the name, so a changed picture is not matched with
    // rasters kept from its earlier contents.
    sprite.hash = RasterDiskCache::HashOf({sprite.bytes.data(), sprite.bytes.size()});
    return !sprite.failed;
}

// The pointer goes into the vector: adding or sweeping rasters of this sprite invalidates it.
SpriteCache::Raster* SpriteCache::Lookup(Sprite& sprite, RasterKey key) {
    for (Raster& r : sprite.rasters) {
        if (r.key == key) return &r;
    }
    return nullptr;
}

SurfaceHandle SpriteCache::Draw(Sprite& sprite, PixelSize size) {
    // Bitmaps are left out, as they are decoded rather than rasterised per size. What is stored is
    // the finished surface, for soft sprites the stretched one, but before any turn, so all
    // orientations share one disk entry.
    const bool keep = disk_ != nullptr && sprite.vector && size.width * size.height >= RasterDiskCache::kWorthKeeping;
    SurfaceHandle surface = keep ? disk_->Load(sprite.hash, size) : nullptr;
    if (surface) return surface;
    surface = sprite.vector && sprite.soft ? DrawSoft(sprite, size) : DrawFile(sprite, size);
    if (surface && keep) disk_->Store(sprite.hash, size, surface.get());
    return surface;
}

SurfaceHandle SpriteCache::DrawFile(const Sprite& sprite, PixelSize size) {
    // The stream reads sprite.bytes in place, without a copy. The bitmap loader is told not to
    // close it (the 0) and the SVG loader does not either, so it is closed here for both.
    SDL_RWops* rw = SDL_RWFromConstMem(sprite.bytes.data(), static_cast<int>(sprite.bytes.size()));
    SurfaceHandle surface(sprite.vector ? IMG_LoadSizedSVG_RW(rw, size.width, size.height) : IMG_Load_RW(rw, 0));
    SDL_RWclose(rw);
    return surface;
}

SurfaceHandle SpriteCache::DrawSoft(const Sprite& sprite, PixelSize size) {
    // Halves are rounded up so that doubling covers an odd size: 101 x 51 is drawn at 51 x 26, and
    // the 102 x 52 that would give is cut back to 101 x 51.
    SurfaceHandle small = DrawFile(sprite, {(size.width + 1) / 2, (size.height + 1) / 2});
    if (!small) return small;
    // Stretched once here rather than by the renderer in every frame, and in the texture's
    // layout so that uploading it copies nothing more.
    if (small->format->format != SDL_PIXELFORMAT_ARGB8888) {
        small.reset(SDL_ConvertSurfaceFormat(small.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!small) return small;
    }
    return DoubleSize(*small, std::min(size.width, small->w * 2), std::min(size.height, small->h * 2));
}

SpriteCache::Raster* SpriteCache::Rasterise(Sprite& sprite, RasterKey key, Orientation orientation,
                                            std::int64_t frame) {
    SurfaceHandle surface = Draw(sprite, key.size);
    if (surface && orientation != Orientation{}) {
        // TurnSurface moves whole 32-bit pixels, so other depths are converted first.
        if (surface->format->BytesPerPixel != 4) {
            surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        }
        if (surface) surface = TurnSurface(*surface, orientation);
    }
    if (!surface) {
        log_.LogError("Sprite image " + sprite.file + " cannot be drawn: " + IMG_GetError());
        sprite.failed = true;
        return nullptr;
    }
    Upload up = UploadSurface(renderer_, surface.get(), key.tint, true);
    if (!up.texture) {
        log_.LogError("Sprite image " + sprite.file + " cannot become a texture: " + SDL_GetError());
        sprite.failed = true;
        return nullptr;
    }
    ++rasterisations_;
    Raster r;
    // The plain pointers are taken before the handles are moved into the same Raster, which then
    // owns both textures. `tinted` is only a placeholder here; Get sets it for each request.
    r.raster = {up.texture.get(), {surface->w, surface->h}, false, up.opaque, up.core.get(), up.coreRect};
    r.key = key;
    r.owner = std::move(up.texture);
    r.coreOwner = std::move(up.core);
    r.lastUsed = frame;
    sprite.rasters.push_back(std::move(r));
    return &sprite.rasters.back();
}

const SpriteRaster* SpriteCache::Get(std::string_view name, PixelSize size, Color tint, std::int64_t frame,
                                     Orientation orientation) {
    Sprite& sprite = Find(name);
    if (!Load(sprite, name)) return nullptr;
    size.width = std::max(size.width, 1);
    size.height = std::max(size.height, 1);
    // A bitmap has one size, its own, whatever it is drawn at.
    const RasterKey exact{sprite.vector ? size : PixelSize{}, PackTint(tint), orientation.code()};
    Raster* r = Lookup(sprite, exact);
    // A sprite's first raster is made exactly as asked, without waiting, since there is nothing to
    // draw meanwhile. Later a new size or tint has to settle first. Until then widths from 100 to
    // 108 all share the 108 bucket, so a growing sprite needs few new rasters.
    if (r == nullptr && !sprite.rasters.empty() && !sprite.settler.Settled(exact, frame)) {
        // Size or tint is changing: an untinted raster of the size's bucket, made once per
        // bucket, scaled and modulated while drawing.
        const RasterKey bucket{sprite.vector ? BucketSize(size) : PixelSize{}, kNoTint, exact.orientation};
        r = Lookup(sprite, bucket);
        if (r == nullptr) r = Rasterise(sprite, bucket, orientation, frame);
    } else if (r == nullptr) {
        r = Rasterise(sprite, exact, orientation, frame);
    }
    if (r == nullptr) return nullptr;
    r->lastUsed = frame;
    // Worked out per call, because one raster can serve requests with different tints.
    r->raster.tinted = r->key.tint == exact.tint;
    return &r->raster;
}

Vec2 SpriteCache::Pivot(std::string_view name) {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? Vec2{0.5f, 0.5f} : it->second.pivot;
}

void SpriteCache::Sweep(std::int64_t frame) {
    if (frame % kSweepEvery != 0) return;
    for (auto& [name, sprite] : sprites_) {
        // A raster last used in frame 60 survives the sweep of frame 660 and goes in that of frame
        // 720. The sprite's entry and file bytes stay, so drawing it again does not read the file.
        std::erase_if(sprite.rasters, [frame](const Raster& r) { return r.lastUsed < frame - kKeepFrames; });
    }
}

std::size_t SpriteCache::rasterCount() const {
    std::size_t n = 0;
    for (const auto& [name, sprite] : sprites_) n += sprite.rasters.size();
    return n;
}

}  // namespace tabby
