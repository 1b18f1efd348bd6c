#pragma once
// On the pack menu: each time it opens, the star total is counted again.

#include "host/component.h"

namespace tabby {

class MenuPannel : public Component {
protected:
    void OnEnable() override;
};

}  // namespace tabby
