#pragma once
// A 32-bit surface whose pixels are not cleared first, for code that writes every pixel
// anyway: SDL zeroes a new surface, a whole extra pass over a full-screen raster.

#include "platform/sdl/sdl_handles.h"

namespace tabby {

// Null if the memory or the surface cannot be had. Freed like any surface.
SurfaceHandle UnclearedSurface(int width, int height, Uint32 format);

}  // namespace tabby
