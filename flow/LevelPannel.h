#pragma once
// On the level-select screen: each time it opens, the lists show the progress of that moment.

#include "host/component.h"

namespace tabby {

class LevelPannel : public Component {
protected:
    void OnEnable() override;
};

}  // namespace tabby
