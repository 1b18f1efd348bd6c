#pragma once
// A stand-in for the play screen, built from the real art: the sky background, a full 7 x 9
// board with half of it covered by the cat's body, the cat's head, and the top bar of icons,
// coin counter and title. The drawing load of a level in play, for timing the renderer.

#include "host/runtime.h"

namespace tabby::bench {

void BuildPlayScreen(Runtime& runtime);

}  // namespace tabby::bench
