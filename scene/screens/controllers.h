#pragma once
// The play scene's screens, panels and their controllers (screens, back key, wallet, music),
// under a canvas of their own. The board's pieces are built separately; the screens
// controller reaches the board controller through its single instance.

namespace tabby {

class Camera;
class Runtime;

// Authored values of the controllers.
struct ScreenSettings {
    int vesion = 1;
    float defaultTimerReward = 120;  // seconds between rewarded videos, unless remote settings say
    bool isResetDatat = false;
    bool isUnlockLevel = false;
};

void BuildScreenControllers(Runtime& runtime, Camera* mainCamera, const ScreenSettings& settings);

}  // namespace tabby
