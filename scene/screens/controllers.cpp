/*
 * Creates the controllers as objects of their own, gives them their settings, and then has the
 * visible screens built under a new canvas. The screens come last because their builders receive
 * references to the controllers.
 */
#include "scene/screens/controllers.h"

#include "audio/ManagerMusic.h"
#include "flow/ManagerBack.h"
#include "flow/ManagerCanvas.h"
#include "host/runtime.h"
#include "host/ui_rect.h"
#include "scene/screens/screens.h"
#include "wallet/ManagerShop.h"

namespace tabby {

void BuildScreenControllers(Runtime& rt, Camera* mainCamera, const ScreenSettings& settings) {
    // The music first: its switches exist before anything asks for a sound.
    ManagerMusic* music = rt.CreateObject("ManagerMusic")->AddComponent<ManagerMusic>();
    BuildAudioSources(rt, *music);

    ManagerCanvas* screens = rt.CreateObject("ManagerCanvas")->AddComponent<ManagerCanvas>();
    screens->vesion = settings.vesion;
    screens->isResetDatat = settings.isResetDatat;
    screens->isUnlockLevel = settings.isUnlockLevel;
    screens->mainCamera = mainCamera;

    ManagerShop* wallet = rt.CreateObject("ManagerShop")->AddComponent<ManagerShop>();
    wallet->defaultTimerReward = settings.defaultTimerReward;
    screens->managerShop = wallet;

    // Takes no settings and is not handed to the screen builders, so its pointer is not kept.
    rt.CreateObject("ManagerBack")->AddComponent<ManagerBack>();

    GameObject* canvas = rt.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    // The context is a temporary that ends with this statement, so button handlers have to capture
    // the controllers themselves, never the context.
    BuildScreens({rt, canvas->transform(), *screens, *wallet, *music});
}

}  // namespace tabby
