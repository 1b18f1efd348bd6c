#pragma once
// On the animated content of the opened gift: its animation calls SoundOpen when the gift
// opens (the sound and the 100 coins) and GiftReviced once the reward has been shown.

#include "host/component.h"

namespace tabby {

class GiftOpen : public Component {
public:
    static constexpr int kGiftCoins = 100;

    void SoundOpen();
    void GiftReviced();
};

}  // namespace tabby
