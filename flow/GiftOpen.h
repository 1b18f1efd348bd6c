#pragma once
// On the animated content of the opened gift: its animation calls SoundOpen when the gift
// opens (its sound, and the coins seen flying to the counter) and GiftReviced once the reward
// has been shown. The coins themselves are paid when the gift is recorded, not by the animation.

#include "host/component.h"

namespace tabby {

class GiftOpen : public Component {
public:
    void SoundOpen();
    void GiftReviced();
};

}  // namespace tabby
