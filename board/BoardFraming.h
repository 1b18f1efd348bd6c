#pragma once
// On the board: frames each level in the play area between the play screen's bars. Once a
// level is built the board is scaled so that the level's outline fills the area up to a
// largest cell size, at the camera size in force, and moved so that the outline's middle is
// the area's middle. A 4-cell level gets large cells, a 57-cell one as large as
// fit. The board's children (cells, body, head) move with it, so play is unchanged.

#include "host/component.h"

namespace tabby {

class BoardFraming : public Component {
public:
    // The play area, canvas units from the screen's centre (the canvas is 1920 high).
    float halfWidth = 480;
    float halfHeight = 650;
    float centreY = 0;
    float largestCell = 210;  // canvas units

    // Frames the live level; the board calls it when a level has been built.
    void FrameLiveLevel();
};

}  // namespace tabby
