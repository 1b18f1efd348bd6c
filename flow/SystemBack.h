#pragma once
// Put on every panel that reacts to the back key: registers the panel with ManagerBack while
// it is open, and runs the panel's back action (its authored code) when it is on top.

#include "host/component.h"

namespace tabby {

class SystemBack : public Component {
public:
    // Back codes as authored on the panels.
    enum Code {
        kOpenLeave = 1,
        kStayLeave = 2,
        kBackMenuPack = 3,
        kBackLevel = 4,
        kOpenPause = 5,
        kClosePause = 6,
        kNextLevel = 7,
        kCloseGift = 8,
        kOutShop = 9,
        kOkRecive = 11,
        kLaterRatting = 12,
        kClosePanel = 13,  // a panel that only closes: the online panels
        kLeavePlay = 14,   // back to the level list from the play screen: the game-complete screen
    };

    SystemBack() = default;
    // A copy starts afresh: it has not run yet.
    SystemBack(const SystemBack& other) : Component(other), indexType(other.indexType) {}

    int indexType = 0;
    bool isStart = true;  // until the component first runs

    void UnitBack();

protected:
    void OnFirstActive() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tabby
