#pragma once
// On the start screen's play button: each time the screen shows, the button names the level
// that play-now will start ("Play · Level 42", "Play · Level 240" once everything is solved).

#include "host/component.h"

namespace tabby {

class Text;

class PlayNowLabel : public Component {
public:
    Text* label = nullptr;

protected:
    void OnEnable() override;
};

}  // namespace tabby
