#pragma once
// The win panel's gift meter as a player reads it: the levels done toward the next gift as
// "2 / 6" over a bar of as many segments, the done ones filled; once the pack's last gift is
// past, the open gift and "All gifts opened" instead of a closed gift that never opens.

#include <array>

#include "flow/gift_meter.h"
#include "host/component.h"

namespace tabby {

class Image;
class Text;

class GiftSegments : public Component {
public:
    Text* count = nullptr;
    Image* gift = nullptr;
    std::array<Image*, kLongestGiftGap> segments{};

    void Show(int solvedCount);
};

}  // namespace tabby
