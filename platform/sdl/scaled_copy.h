#pragma once
// Scaled copies without heap traffic on SDL's software renderer. For a copy that is blended,
// colour- or alpha-modulated, converted to the window's layout, or that crosses the window's
// edge, SDL 2 stretches into a surface it makes and frees on every call (four allocations a
// copy). Here the stretch goes into a scratch texture kept from frame to frame, which is then
// copied at its own size with the asked tint and blending: the same pixels, made the same way.
// Other renderers, and the stretches SDL does in place, go straight to SDL_RenderCopyF.

#include <SDL.h>

#include <array>

#include "platform/sdl/sdl_handles.h"

namespace tabby {

bool IsSoftwareRenderer(SDL_Renderer* renderer);

// A texture that is filled once with SDL_UpdateTexture. On the software renderer it is
// lockable and carries a surface over its own pixels (freed with it, sdl_handles.h), from
// which ScaledCopier stretches; elsewhere it is a plain static texture.
TextureHandle MakeTexture(SDL_Renderer* renderer, Uint32 format, int w, int h);

class ScaledCopier {
public:
    explicit ScaledCopier(SDL_Renderer* renderer);

    // As SDL_RenderCopyF, with the texture's colour, alpha and blend mode.
    void Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest);

    // Copies stretched through a scratch so far.
    int stretches() const { return stretches_; }

private:
    // The blit flags SDL derives from a texture's state: a scratch keeps one set, because SDL
    // re-maps (and allocates for) a surface each time they change.
    struct Style {
        Uint32 format = 0;
        bool colourMod = false;
        bool alphaMod = false;
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        friend bool operator==(const Style&, const Style&) = default;
    };
    struct Scratch {
        Style style;
        TextureHandle texture;
        int w = 0, h = 0;
    };

    bool InPlace(const Style& style, const SDL_Rect& to) const;
    Scratch* ScratchFor(const Style& style, int w, int h);

    SDL_Renderer* renderer_;
    bool software_ = false;
    Uint32 windowFormat_ = 0;
    std::array<Scratch, 8> scratches_{};
    int stretches_ = 0;
};

}  // namespace tabby
