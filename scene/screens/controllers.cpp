#include "scene/screens/controllers.h"

#include "audio/ManagerMusic.h"
#include "flow/ManagerBack.h"
#include "flow/ManagerCanvas.h"
#include "host/runtime.h"
#include "host/ui_rect.h"
#include "scene/screens/screens.h"
#include "wallet/ManagerShop.h"

namespace tabby {

ScreenControllers BuildScreenControllers(Runtime& rt, Camera* mainCamera, const ScreenSettings& settings) {
    ScreenControllers controllers;
    // The music first: its switches exist before anything asks for a sound.
    controllers.music = rt.CreateObject("ManagerMusic")->AddComponent<ManagerMusic>();
    BuildAudioSources(rt, *controllers.music);

    controllers.screens = rt.CreateObject("ManagerCanvas")->AddComponent<ManagerCanvas>();
    ManagerCanvas& screens = *controllers.screens;
    screens.vesion = settings.vesion;
    screens.isResetDatat = settings.isResetDatat;
    screens.isUnlockLevel = settings.isUnlockLevel;
    screens.mainCamera = mainCamera;

    controllers.wallet = rt.CreateObject("ManagerShop")->AddComponent<ManagerShop>();
    controllers.wallet->defaultTimerReward = settings.defaultTimerReward;
    screens.managerShop = controllers.wallet;

    controllers.back = rt.CreateObject("ManagerBack")->AddComponent<ManagerBack>();

    GameObject* canvas = rt.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    BuildScreens({rt, canvas->transform(), screens, *controllers.wallet, *controllers.music});
    return controllers;
}

}  // namespace tabby
