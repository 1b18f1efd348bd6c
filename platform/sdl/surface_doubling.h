#pragma once
// A surface stretched to twice its size each way with linear filtering, for pictures that
// are cheaper to rasterise small. Written out here because SDL's own linear stretch takes
// longer than rasterising the small picture did.

#include <SDL.h>

#include "platform/sdl/sdl_handles.h"

namespace tabby {

// `source` is any 32-bit layout (channels are filtered alike); the result has its layout and
// is `width` x `height`, at most twice the source each way (an odd target drops the last
// column or row). Null if SDL cannot make the surface.
SurfaceHandle DoubleSize(SDL_Surface& source, int width, int height);

}  // namespace tabby
