#pragma once
// On each level button: its click chooses the level whose number the button's number text holds.

#include "host/component.h"

namespace tabby {

class Text;

class LevelBtn : public Component {
public:
    void LoadLevel(Text* text);
};

}  // namespace tabby
