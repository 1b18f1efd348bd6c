/*
 * Builds the loading scene on its own canvas and registers the builder under the scene's name, so
 * that loading the scene runs it. The Loading component receives the bar image, which starts
 * empty.
 */
#include "scene/screens/loading_scene.h"

#include "flow/Loading.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "host/ui_rect.h"
#include "scene/screens/ui_kit.h"

namespace tabby {

void BuildLoadingScene(Runtime& rt) {
    GameObject* canvas = rt.CreateObject("LoadingCanvas");
    canvas->AddComponent<Canvas>();
    GameObject* screen = MakeCover(rt, canvas->transform(), "LoadingScreen");
    AddImage(screen, "background");
    MakeTitleLogo(rt, screen->transform());
    Image* frame = MakeImage(rt, screen->transform(), "BarFrame", "bar_frame", {0, -300}, {800, 80});
    // Sixteen units smaller than the frame each way, which leaves an 8-unit rim around the bar.
    Image* fill = MakeImage(rt, frame->transform(), "LoadingBar", "bar_fill", {0, 0}, {784, 64});
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0;
    screen->AddComponent<Loading>()->LoadingBar = fill;
}

void RegisterLoadingScene(Runtime& runtime) { runtime.scenes().Register(kLoadingScene, BuildLoadingScene); }

}  // namespace tabby
