#include "board/CheckCameraSize.h"

#include "audio/ManagerMusic.h"
#include "flow/ManagerCanvas.h"

namespace tabby {

// The controllers may already be gone when the scene is torn down; then there is nothing to switch.

void CheckCameraSize::OnEnable() {
    if (ManagerMusic* music = ManagerMusic::Instance) {
        music->BackGround(false);
        music->BackGroundGamePlay(true);
    }
}

void CheckCameraSize::OnDisable() {
    if (ManagerMusic* music = ManagerMusic::Instance) {
        music->BackGroundGamePlay(false);
        music->BackGround(true);
    }
    if (ManagerCanvas* canvas = ManagerCanvas::Instance) {
        canvas->IntroLevel(-1);
        canvas->DisCameraSize();
    }
}

}  // namespace tabby
