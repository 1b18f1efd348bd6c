#pragma once
// On every cell visual: forwards a pointer entering the visual to the board, unless the
// board is locked or the pointer is over a piece of the user interface.

#include "host/component.h"

namespace tabby {

class BtnGrid : public Component {
public:
    // True when the UI ray cast at the pointer hits anything but the play screen's panel.
    bool IsMouseOverUIWithIgnores() const;

protected:
    void OnPointerEnter() override;
};

}  // namespace tabby
