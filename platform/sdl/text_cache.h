#pragma once
// Text textures. Each text on screen (a UI Text or a WorldText, identified by its component)
// keeps its string rendered white at its pixel size, and a texture with its colour baked in.
// A new string is rendered at once; a changing size or colour (an animated scale, a fade) is
// drawn by scaling and modulating the white texture until it holds (RasterSettler). Rendered
// with the rounded face, or with the fallback face when the string has a character the
// rounded one lacks.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/debug_log.h"
#include "host/math.h"
#include "host/sprite_renderer.h"
#include "platform/sdl/raster_settler.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/texture_upload.h"

namespace tabby {

struct FontFiles {
    std::string primary;   // the game's face
    std::string fallback;  // for symbols the primary face lacks
};

struct TextRequest {
    const void* owner = nullptr;  // the component showing the text
    std::string_view text;
    int pixelSize = 0;  // em size in pixels
    int wrapWidth = 0;  // pixels; 0 breaks lines only at '\n'
    TextAlignment alignment = TextAlignment::MiddleCenter;
    Color color;
};

struct TextTexture {
    SDL_Texture* texture = nullptr;
    float width = 0;  // pixels to draw it at
    float height = 0;
    bool tinted = false;  // the colour is in its pixels; otherwise modulate by it
    bool opaque = false;
};

class TextCache {
public:
    // The font system (TTF_Init) must be started.
    TextCache(SDL_Renderer* renderer, const FontFiles& files, DebugLog& log);

    // False when there is nothing to draw (empty text, no usable font).
    bool Get(const TextRequest& request, std::int64_t frame, TextTexture& out);
    // Forgets the textures of texts not drawn for a while; call once per frame.
    void Sweep(std::int64_t frame);

    int renders() const { return renders_; }
    // Line height of the game's face as a share of its em size.
    float lineHeightPerEm() const { return lineHeightPerEm_; }

private:
    struct Entry {
        std::string text;
        int pixelSize = 0;
        int wrapWidth = 0;
        TextAlignment alignment = TextAlignment::MiddleCenter;
        SurfaceHandle white;         // the words as rendered
        Upload whiteTexture;  // made when first needed for modulated drawing
        Upload baked;
        PackedTint bakedTint = kNoTint;
        RasterSettler settler;
        std::int64_t lastUsed = 0;
    };
    TTF_Font* FaceFor(std::string_view text);
    bool RenderEntry(Entry& entry, const TextRequest& request, PackedTint tint);

    SDL_Renderer* renderer_;
    DebugLog& log_;
    FontHandle primary_;
    FontHandle fallback_;
    std::unordered_map<const void*, Entry> entries_;
    int renders_ = 0;
    float lineHeightPerEm_ = 1;
};

}  // namespace tabby
