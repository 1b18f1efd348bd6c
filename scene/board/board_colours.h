#pragma once
// The authored colour fields of the board, 0..255: the coat colour of each skin and the
// opacity of the hint layer (skins 0 and 2 share `a`, skin 1 uses `a1`). The same numbers
// are in assets/art/palette.json, from which the cat's artwork is drawn.

namespace tabby::BoardColours {

// Skin 0, a ginger tabby.
inline constexpr float g1 = 236, g2 = 140, g3 = 62;
// Skin 1, a grey tabby.
inline constexpr float b1 = 150, b2 = 160, b3 = 172;
// Skin 2, a brown tabby.
inline constexpr float y1 = 140, y2 = 94, y3 = 58;
// Hint layer opacity: about 43 %, and 47 % for the grey, which is paler on the tiles.
inline constexpr float a = 110, a1 = 120;

}  // namespace tabby::BoardColours
