#pragma once
// The full-screen fade between screens. Whoever asks for a screen change sets the transition
// code and shows the overlay; its animation calls SetKey while the screen is covered, which
// switches the screens, and DisObj at its end.

#include "host/component.h"

namespace tabby {

class PanelEffect : public Component {
public:
    // Transition codes: which screen change runs when the screen is covered.
    enum Code {
        kMenu = 1,
        kPack1 = 2,  // packs 2..4 use -2, -3, -4
        kBackMenuPack = 3,
        kBackLevel = 4,
        kLoadLevel = 5,
        kBackLevelFromGamePlay = 6,
        kPlayNow = 7,
    };

    int indexDir = 0;

    void SetKey();
    void DisObj();
};

}  // namespace tabby
