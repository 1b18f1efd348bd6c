#pragma once
// The loading screen: loads the play scene in the background and shows the progress as the
// fill of a bar; the scene takes over once it has loaded.

#include <memory>

#include "host/component.h"

namespace tabby {

class Image;

class Loading : public Component {
public:
    inline static constexpr const char* kPlayScene = "GamePlay";

    Image* LoadingBar = nullptr;

protected:
    void OnFirstActive() override;

private:
    Routine LoadAsynchronously();
};

}  // namespace tabby
