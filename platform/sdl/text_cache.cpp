/*
 * Renders each text owner's words to a white surface and uploads it as textures for drawing. Get
 * compares a request with the owner's entry: new words are rendered at once, while a new size,
 * wrap width or colour waits until it settles and is meanwhile met by scaling or modulating what
 * is there. The white surface is kept because both the tinted and the white texture are made from
 * it. Sweep drops entries whose owners have stopped asking.
 */
#include "platform/sdl/text_cache.h"

#include <SDL_ttf.h>

#include <cstdint>

#include "platform/sdl/texture_upload.h"

namespace tabby {
namespace {

constexpr std::int64_t kKeepFrames = 600;
constexpr std::int64_t kSweepEvery = 60;
constexpr int kOpenSize = 48;  // the faces are resized before every render

FontHandle OpenFace(const std::string& path, DebugLog& log) {
    // An empty path means no such face is wanted, so nothing is logged.
    if (path.empty()) return nullptr;
    FontHandle font(TTF_OpenFont(path.c_str(), kOpenSize));
    if (!font) log.LogError("Font " + path + " cannot be opened: " + TTF_GetError());
    return font;
}

// Next code point of UTF-8 text (malformed bytes count as one code point each).
std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    // The lead byte tells how many bytes follow, and the mask keeps its payload bits. E2 82 AC has
    // two to follow: 2, then 0x82, then 0x20AC. Text that ends early stops the loop, so nothing is
    // read past its end.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    std::uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (; extra > 0 && i < s.size(); --extra) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

// Only the horizontal part matters between wrapped lines.
int WrappedAlign(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperLeft:
        case TextAlignment::MiddleLeft:
        case TextAlignment::LowerLeft: return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlignment::UpperRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::LowerRight: return TTF_WRAPPED_ALIGN_RIGHT;
        default: return TTF_WRAPPED_ALIGN_CENTER;
    }
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, const FontFiles& files, DebugLog& log)
    : renderer_(renderer), log_(log) {
    primary_ = OpenFace(files.primary, log_);
    fallback_ = OpenFace(files.fallback, log_);
    // Measured at the opening size and divided by it, so it can be multiplied by any font size.
    if (primary_) lineHeightPerEm_ = static_cast<float>(TTF_FontHeight(primary_.get())) / kOpenSize;
    entries_.reserve(256);
}

// One face serves the whole text: a single glyph missing from the primary face moves all of it to
// the fallback. Control characters such as line breaks need no glyph and are passed over.
TTF_Font* TextCache::FaceFor(std::string_view text) {
    if (!primary_ || !fallback_) return primary_ ? primary_.get() : fallback_.get();
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = NextCodePoint(text, i);
        if (cp >= 0x20 && !TTF_GlyphIsProvided32(primary_.get(), cp)) return fallback_.get();
    }
    return primary_.get();
}

bool TextCache::RenderEntry(Entry& entry, const TextRequest& request, PackedTint tint) {
    entry.text.assign(request.text);
    entry.pixelSize = request.pixelSize;
    entry.wrapWidth = request.wrapWidth;
    entry.alignment = request.alignment;
    // Both textures show the old words, so they are dropped even if rendering then fails.
    entry.whiteTexture = {};
    entry.baked = {};
    TTF_Font* face = FaceFor(request.text);
    if (face == nullptr) return false;
    TTF_SetFontSize(face, request.pixelSize);
    TTF_SetFontWrappedAlign(face, WrappedAlign(request.alignment));
    // Rendered white so that any colour can be put on it later without rendering the glyphs again.
    entry.white.reset(TTF_RenderUTF8_Blended_Wrapped(face, entry.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                     static_cast<Uint32>(request.wrapWidth)));
    if (!entry.white) {
        log_.LogError("Text \"" + entry.text + "\" cannot be drawn: " + TTF_GetError());
        return false;
    }
    entry.baked = UploadSurface(renderer_, entry.white.get(), tint);
    entry.bakedTint = tint;
    ++renders_;
    return entry.baked.texture != nullptr;
}

bool TextCache::Get(const TextRequest& request, std::int64_t frame, TextTexture& out) {
    if (request.text.empty() || request.pixelSize < 1) return false;
    Entry& entry = entries_[request.owner];
    entry.lastUsed = frame;
    const PackedTint tint = PackTint(request.color);
    const bool sameWords = entry.white && entry.text == request.text && entry.alignment == request.alignment;
    const bool sameSize = entry.pixelSize == request.pixelSize && entry.wrapWidth == request.wrapWidth;
    if (!sameWords) {
        // Changed words cannot be approximated by the old texture, so they do not wait to settle.
        if (!RenderEntry(entry, request, tint)) return false;
    } else if (!(sameSize && tint == entry.bakedTint) &&
               entry.settler.Settled({{request.pixelSize, request.wrapWidth}, tint}, frame)) {
        if (!sameSize) {
            if (!RenderEntry(entry, request, tint)) return false;
        } else {
            // Only the colour changed, so the kept white surface is uploaded again with the new
            // tint.
            entry.baked = UploadSurface(renderer_, entry.white.get(), tint);
            entry.bakedTint = tint;
            if (!entry.baked.texture) return false;
        }
    }
    // Is 1 unless a new size has yet to settle: an entry rendered at 40 and asked for at 50 is
    // drawn 1.25 times as large, with its old line breaks.
    const float scale = static_cast<float>(request.pixelSize) / static_cast<float>(entry.pixelSize);
    out.width = static_cast<float>(entry.white->w) * scale;
    out.height = static_cast<float>(entry.white->h) * scale;
    out.tinted = tint == entry.bakedTint;
    // Made the first time a colour differs from the baked one; texts of steady colour never need
    // this second texture.
    if (!out.tinted && !entry.whiteTexture.texture) entry.whiteTexture = UploadSurface(renderer_, entry.white.get());
    const Upload& use = out.tinted ? entry.baked : entry.whiteTexture;
    out.texture = use.texture.get();
    out.opaque = use.opaque;
    return out.texture != nullptr;
}

void TextCache::Sweep(std::int64_t frame) {
    if (frame % kSweepEvery != 0) return;
    // Erasing the entry frees its surface and textures; if the owner asks again, its words are
    // rendered afresh.
    std::erase_if(entries_, [frame](const auto& kv) { return kv.second.lastUsed < frame - kKeepFrames; });
}

}  // namespace tabby
