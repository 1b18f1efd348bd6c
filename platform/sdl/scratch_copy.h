#pragma once
// Scaled and turned copies without heap traffic on SDL's software renderer. For a scaled copy
// that is blended, colour- or alpha-modulated, converted to the window's layout, or that
// crosses the window's edge, SDL 2 stretches into a surface it makes and frees on every call
// (four allocations a copy); a turned copy makes three or more surfaces each time. Here the
// stretched or turned picture goes into a scratch texture kept from frame to frame, which is
// then copied at its own size with the asked tint and blending. A stretch is SDL's own, so
// the pixels are the same; a turn is sampled here, bilinearly like SDL's, with smooth edges.
// Other renderers, and the stretches SDL does in place, go straight to SDL.

#include <SDL.h>

#include <array>

#include "platform/sdl/sdl_handles.h"

namespace tabby {

bool IsSoftwareRenderer(SDL_Renderer* renderer);

// A texture that is filled once with SDL_UpdateTexture. On the software renderer it is
// lockable and carries a surface over its own pixels (freed with it, sdl_handles.h), from
// which ScratchCopier stretches; elsewhere it is a plain static texture.
TextureHandle MakeTexture(SDL_Renderer* renderer, Uint32 format, int w, int h);

class ScratchCopier {
public:
    explicit ScratchCopier(SDL_Renderer* renderer);

    // As SDL_RenderCopyF, with the texture's colour, alpha and blend mode.
    void Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest);
    // As SDL_RenderCopyExF: turned by `angle` degrees clockwise about `pivot` (relative to
    // `dest`), after the flips.
    void CopyTurned(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest, float angle, SDL_FPoint pivot,
                    SDL_RendererFlip flip);

    // Copies drawn through a scratch so far.
    int scratchCopies() const { return scratchCopies_; }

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

    static Style StyleOf(SDL_Texture* texture, Uint32 format, SDL_Color& tint);
    bool InPlace(const Style& style, const SDL_Rect& to) const;
    Scratch* ScratchFor(const Style& style, int w, int h);
    // Locks the scratch (drawing first what is queued from it) and returns its pixels.
    SDL_Surface* Open(Scratch& scratch);
    // Copies the scratch's w x h corner to `at` with the tint and blending of `style`.
    void Place(Scratch& scratch, const Style& style, SDL_Color tint, const SDL_Rect& at);

    SDL_Renderer* renderer_;
    bool software_ = false;
    Uint32 windowFormat_ = 0;
    std::array<Scratch, 8> scratches_{};
    int scratchCopies_ = 0;
};

}  // namespace tabby
