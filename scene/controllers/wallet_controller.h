#pragma once
// The coin wallet's object in the play scene.

namespace tabby {

class GameObject;
class ManagerShop;
class Runtime;

inline constexpr float kDefaultRewardCooldown = 120;  // seconds, without a remote setting

ManagerShop* BuildWalletController(Runtime& runtime, GameObject* blurRewardVideo);

}  // namespace tabby
