/*
 * Opens and closes a panel and holds its work back until the device is logged in. OpenAndLoad
 * shows the panel first, then WhenLoggedIn checks the services, asks MyKilnManager to log in and
 * runs one of two steps for success or failure. Progress reaches the player through Say, which
 * does nothing when no text element is set.
 */
#include "online/OnlinePanel.h"

#include <utility>

#include "host/backend_client.h"
#include "host/device.h"
#include "host/game_object.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "online/MyKilnManager.h"

namespace tabby {

void OnlinePanel::OnClose() { gameObject()->SetActive(false); }

void OnlinePanel::Say(std::string text) {
    if (messageText != nullptr) messageText->text = std::move(text);
}

void OnlinePanel::OpenAndLoad(std::function<void()> load, std::string unreachable) {
    gameObject()->SetActive(true);
    Say("Loading...");
    WhenLoggedIn(std::move(load), [this, unreachable = std::move(unreachable)] { Say(unreachable); });
}

void OnlinePanel::WhenLoggedIn(std::function<void()> then, std::function<void()> offline) {
    // A build without the online services (some test rigs) is simply offline.
    const Services& services = runtime().services();
    if (MyKilnManager::Instance == nullptr || services.Find<DeviceIdentity>() == nullptr ||
        services.Find<BackendClient>() == nullptr) {
        return offline();
    }
    // Wraps a step so that it tests the panel's object when the login answers, not when it is
    // asked for. The answer may come after the object is gone, and the offline step from
    // OpenAndLoad uses `this`.
    const auto guarded = [ref = gameObject()->Ref()](std::function<void()> step) {
        return [ref, step = std::move(step)] {
            if (ref.get() != nullptr) step();
        };
    };
    MyKilnManager::Instance->LogOnKilnDevice(guarded(std::move(then)), guarded(std::move(offline)),
                                             /*forceCallback=*/true);
}

}  // namespace tabby
