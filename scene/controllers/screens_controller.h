#pragma once
// The screens controller with the authored pieces the board works with: the play screen
// (its panel, title, coin counter, hint button, rewarded-video button with its blocker and
// the intro overlays of levels 1 and 2), the shop panel, and the go/perfect banner.

namespace tabby {

class Camera;
class GameObject;
class ManagerCanvas;
class Runtime;

inline constexpr int kAnalyticsVersion = 1;  // the authored `vesion`

struct ScreensParts {
    ManagerCanvas* canvas = nullptr;
    GameObject* blurRewardVideo = nullptr;  // for the wallet
};

ScreensParts BuildScreensController(Runtime& runtime, Camera* camera);

}  // namespace tabby
