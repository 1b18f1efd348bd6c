#pragma once
// Text textures. Each text on screen (a UI Text or a WorldText, identified by its component)
// keeps one white texture of its string at its pixel size; the renderer tints it. A new
// string is rendered at once; a changing size (an animated scale) is drawn by scaling the
// texture it has, until the size holds (SizeSettler). Rendered with the rounded face, or
// with the fallback face when the string has a character the rounded one lacks.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/debug_log.h"
#include "host/sprite_renderer.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/size_settler.h"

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
};

struct TextTexture {
    SDL_Texture* texture = nullptr;
    float width = 0;  // pixels to draw it at
    float height = 0;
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
        TextureHandle texture;
        PixelSize textureSize;
        SizeSettler settler;
        std::int64_t lastUsed = 0;
    };
    TTF_Font* FaceFor(std::string_view text);
    bool RenderEntry(Entry& entry, const TextRequest& request);

    SDL_Renderer* renderer_;
    DebugLog& log_;
    FontHandle primary_;
    FontHandle fallback_;
    std::unordered_map<const void*, Entry> entries_;
    int renders_ = 0;
    float lineHeightPerEm_ = 1;
};

}  // namespace tabby
