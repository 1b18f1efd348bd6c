#pragma once
// The authored colour fields of the board, 0..255: the body colour of each skin and the
// opacity of the hint layer (skins 0 and 2 share `a`, skin 1 uses `a1`).

namespace tabby::BoardColours {

// Skin 0, green.
inline constexpr float g1 = 46, g2 = 158, g3 = 107;
// Skin 1, blue.
inline constexpr float b1 = 74, b2 = 134, b3 = 232;
// Skin 2, yellow.
inline constexpr float y1 = 255, y2 = 204, y3 = 58;
// Hint layer opacity, about 40 %.
inline constexpr float a = 110, a1 = 96;

}  // namespace tabby::BoardColours
