#pragma once
// On the banner that plays "perfect" after a win and "go" at a level start; its animation
// calls GoSound at the go sound's moment and SetKey at its end.

#include "host/component.h"

namespace tabby {

class Perfect : public Component {
public:
    enum Key { kPerfect = 1, kGo = 2 };

    int indexKey = 0;

    void SetKey();
    void GoSound();
};

}  // namespace tabby
