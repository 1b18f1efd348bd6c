#pragma once
// Quarter turns and mirror images of a raster, made once and kept with it. The software
// renderer turns or mirrors a texture by building a fresh surface in every frame it is drawn;
// a sprite that faces one of four ways (the cat's head) is drawn from a turned raster instead.

#include <cstdint>
#include <optional>

#include "platform/sdl/sdl_handles.h"

namespace tabby {

// Mirrored first (in the picture's own frame), then turned clockwise on screen by quarters:
// the order in which SDL applies a draw's flip and angle.
struct Orientation {
    int quarterTurns = 0;  // clockwise, 0..3
    bool flipX = false;
    bool flipY = false;
    friend bool operator==(Orientation, Orientation) = default;
    // One byte, for raster keys.
    std::uint8_t code() const {
        return static_cast<std::uint8_t>(quarterTurns | (flipX ? 4 : 0) | (flipY ? 8 : 0));
    }
};

// The orientation of a draw turned `degrees` clockwise, when that is a whole number of
// quarter turns; otherwise nothing.
std::optional<Orientation> QuarterTurns(float degrees, bool flipX, bool flipY);

// `source` (any 32-bit layout) mirrored and turned into a new surface of the same layout, its
// width and height swapped by an odd number of quarter turns. Null if SDL cannot make it.
SurfaceHandle TurnSurface(SDL_Surface& source, Orientation o);

}  // namespace tabby
