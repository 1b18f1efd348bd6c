#include "flow/Loading.h"

#include "host/runtime.h"
#include "host/ui_graphics.h"

namespace tabby {

namespace {
// What a held load reports once it has loaded and waits for activation.
constexpr float kLoadedAndHeld = 0.9f;
}  // namespace

void Loading::OnFirstActive() {
    if (LoadingBar) LoadingBar->fillAmount = 0;
    StartCoroutine(LoadAsynchronously());
}

Routine Loading::LoadAsynchronously() {
    co_await NextFrame{};
    std::shared_ptr<SceneLoad> load = runtime().scenes().LoadSceneAsync(kPlayScene);
    if (!load) co_return;  // not registered: the scene manager has logged it
    load->SetAllowSceneActivation(false);
    while (!load->isDone()) {
        if (LoadingBar) LoadingBar->fillAmount = load->progress();
        if (load->progress() == kLoadedAndHeld) load->SetAllowSceneActivation(true);
        co_await NextFrame{};
    }
}

}  // namespace tabby
