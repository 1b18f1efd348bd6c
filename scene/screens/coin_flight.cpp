// The coins that fly to the counter: drawn over every panel (the gift and the reward are
// shown on panels), under the fade.
#include "flow/ManagerCanvas.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "scene/screens/screens.h"
#include "scene/screens/ui_kit.h"
#include "wallet/CoinFlight.h"

namespace tabby {

namespace {
constexpr int kFlyingCoins = 8;
constexpr float kCoinSize = 96;  // as large as the counter's icon
}  // namespace

void BuildCoinFlight(const ScreenContext& c) {
    GameObject* cover = MakeCover(c.runtime, c.canvas, "CoinFlight");
    auto* flight = cover->AddComponent<CoinFlight>();
    flight->counter = c.screens.objGamePlay->transform()->Find("CoinIcon");
    for (int i = 0; i < kFlyingCoins; ++i) {
        Image* coin = MakeImage(c.runtime, cover->transform(), "FlyingCoin", "icon_coin", {0, 0}, {kCoinSize, kCoinSize});
        coin->gameObject()->SetActive(false);
        flight->coins.push_back(coin);
    }
}

}  // namespace tabby
