/*
 * Makes the wallet's object and hands it the video button's blocker, which therefore has to be
 * built before this runs.
 */
#include "scene/controllers/wallet_controller.h"

#include "host/runtime.h"
#include "wallet/ManagerShop.h"

namespace tabby {

ManagerShop* BuildWalletController(Runtime& runtime, GameObject* blurRewardVideo) {
    ManagerShop* shop = runtime.CreateObject("ManagerShop")->AddComponent<ManagerShop>();
    shop->blurRewardVideo = blurRewardVideo;
    shop->defaultTimerReward = kDefaultRewardCooldown;
    return shop;
}

}  // namespace tabby
