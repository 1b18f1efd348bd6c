#pragma once
// The tutorial hand: shows the whole stored solution for free whenever it is enabled.

#include "host/component.h"

namespace tabby {

class TayHuongDan : public Component {
protected:
    void OnEnable() override;
};

}  // namespace tabby
