#pragma once
// On the play screen: switches to the play music while it is shown, and back to the menu
// music and the menu camera size when it is hidden.

#include "host/component.h"

namespace tabby {

class CheckCameraSize : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tabby
