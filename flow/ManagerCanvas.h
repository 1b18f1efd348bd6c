#pragma once
// The screens controller. This file holds the part the board relies on: the level title,
// the intro overlays, the camera size, the touch lock, the go banner, the coin counter and
// the shop opening, and the first steps of the win.

#include "host/component.h"

namespace tabby {

class Animator;
class Camera;
class GameObject;
class ManagerShop;
class Text;

class ManagerCanvas : public Component {
public:
    static ManagerCanvas* Instance;

    // Authored.
    int vesion = 0;  // prefixes every analytics event name
    Camera* mainCamera = nullptr;
    GameObject* objGamePlay = nullptr;
    Text* namelevelGamePlaytext = nullptr;
    GameObject* objIntroLevel1 = nullptr;
    GameObject* objIntroLevel2 = nullptr;
    GameObject* objGoPerfect = nullptr;  // child 0 holds the perfect (0) and go (1) graphics
    Text* textHint = nullptr;
    GameObject* objShopPanel = nullptr;
    Animator* animShop = nullptr;
    ManagerShop* managerShop = nullptr;

    int indexLevel = 0;        // the level chosen or being played
    bool lockControl = false;  // the board's touch lock
    int indexRandomShop = 0;   // opening variant of the shop, 1..3

    void SetTextGamePlay(int indexLevel);
    void IntroLevel(int indexLevel);
    void EnbCameraSize();
    void DisCameraSize();
    void SetGoFly();

    void SetTextHint();
    void SetTextHint(int minus);
    void SetTextHintPlus(int plus);
    void EnbShop();

    void WinPanel();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // Writes the counter, flushes, and shows what the store now holds.
    void StoreCoins(int value);
};

}  // namespace tabby
