#include "platform/sdl/raster_disk_cache.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace tabby {

namespace fs = std::filesystem;

namespace {

// SDL reads and writes a bitmap a row at a time; through the C library's default buffer
// that is a system call or two per row, which costs more than the bytes (a full-screen
// raster has 1,920 rows). Through `buffer` the file moves in a few large calls.
SDL_RWops* OpenBuffered(const std::string& file, const char* mode, std::vector<char>& buffer) {
    constexpr std::size_t kBufferBytes = 1u << 20;
    std::FILE* f = std::fopen(file.c_str(), mode);
    if (f == nullptr) return nullptr;
    buffer.resize(kBufferBytes);
    std::setvbuf(f, buffer.data(), _IOFBF, buffer.size());
    SDL_RWops* rw = SDL_RWFromFP(f, SDL_TRUE);
    if (rw == nullptr) std::fclose(f);
    return rw;
}

}  // namespace

RasterDiskCache::RasterDiskCache(std::string folder, DebugLog& log, std::uintmax_t budgetBytes)
    : folder_(std::move(folder)), log_(log), budget_(budgetBytes) {}

std::uint64_t RasterDiskCache::HashOf(std::string_view bytes) {
    // FNV-1a: stable across runs and builds, unlike std::hash.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string RasterDiskCache::FileFor(std::uint64_t hash, PixelSize size) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.bmp", static_cast<unsigned long long>(hash), size.width, size.height);
    return (fs::path(folder_) / name).string();
}

SurfaceHandle RasterDiskCache::Load(std::uint64_t hash, PixelSize size) const {
    const std::string file = FileFor(hash, size);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return nullptr;
    SDL_RWops* in = OpenBuffered(file, "rb", buffer_);
    if (in == nullptr) return nullptr;
    SurfaceHandle raster(SDL_LoadBMP_RW(in, 1));
    if (!raster || raster->w > size.width + 1 || raster->h > size.height + 1 || !raster->format->Amask) return nullptr;
    fs::last_write_time(file, fs::file_time_type::clock::now(), ec);  // recently used
    ++hits_;
    return raster;
}

void RasterDiskCache::Store(std::uint64_t hash, PixelSize size, SDL_Surface* raster) {
    if (broken_) return;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const std::string file = FileFor(hash, size);
    const std::string partial = file + ".part";
    // Buffered bytes reach the file only when it closes, so a failed close fails the store.
    SDL_RWops* out = ec ? nullptr : OpenBuffered(partial, "wb", buffer_);
    bool saved = out != nullptr && SDL_SaveBMP_RW(raster, out, 0) == 0;
    if (out != nullptr && SDL_RWclose(out) != 0) saved = false;
    if (!saved) {
        log_.LogWarning("Sprite rasters are not kept between runs: cannot write to " + folder_);
        broken_ = true;
        fs::remove(partial, ec);
        return;
    }
    fs::rename(partial, file, ec);
    Trim();
}

void RasterDiskCache::Trim() const {
    struct Entry {
        fs::path path;
        fs::file_time_type time;
        std::uintmax_t bytes;
    };
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder_, ec)) {
        if (!e.is_regular_file(ec) || e.path().extension() != ".bmp") continue;
        entries.push_back({e.path(), e.last_write_time(ec), e.file_size(ec)});
        total += entries.back().bytes;
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    for (const Entry& e : entries) {
        if (total <= budget_) break;
        if (fs::remove(e.path, ec)) total -= e.bytes;
    }
}

}  // namespace tabby
