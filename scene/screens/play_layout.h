#pragma once
// Where the play screen's two bars sit, in canvas units from the screen's centre (the
// reference canvas is 1080 x 1920). The board lies between them: the bars keep to the top
// and bottom 160 units, and the board, centred on the screen, stays within 650 of the middle.

namespace tabby {

inline constexpr float kHudTopRowY = 835;      // pause, the level's title, the coin counter
inline constexpr float kHudBottomRowY = -820;  // reload, hint, shop

}  // namespace tabby
