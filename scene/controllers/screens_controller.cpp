/*
 * Builds a canvas with its controller component, then the play screen, the shop panel and the
 * banner beneath it. Each builder writes the pieces to be reached later into the controller's
 * fields, so the controller has to exist before the first builder runs. All three pieces are left
 * inactive, and nothing here shows them. The caller gets the controller back together with the
 * blocker of the video button.
 */
#include "scene/controllers/screens_controller.h"

#include <memory>

#include "board/CheckCameraSize.h"
#include "board/Manager.h"
#include "flow/ManagerCanvas.h"
#include "host/animator.h"
#include "host/button.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "host/ui_rect.h"
#include "scene/controllers/ui_pieces.h"

namespace tabby {

namespace {

const Color kInk{0.353f, 0.227f, 0.18f, 1};  // #5A3A2E
const Color kCream{1, 0.98f, 0.95f, 1};

// The only state has a null clip, so the controller offers its two parameters but has no animation
// of its own to play.
std::shared_ptr<const AnimatorController> ShopController() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Int", ParameterType::Int, 0}, {"Out", ParameterType::Trigger, 0}};
    c->states = {{"Open", nullptr, 1}};
    return c;
}

// Returns the blocker under the video button, not the screen itself; the screen is left in
// canvas.objGamePlay.
GameObject* BuildPlayScreen(Runtime& runtime, Transform* canvasRoot, ManagerCanvas& canvas) {
    // The play screen's own panel covers the board; touches pass through it to the cells.
    GameObject* play = AddUiPanel(runtime, "PanelGamePlay", canvasRoot);
    play->SetTag("PanelGamePlay");
    AddPicture(play, "", true)->color = {1, 1, 1, 0};
    play->AddComponent<CheckCameraSize>();
    Transform* screen = play->transform();

    // Both labels start empty. Their pointers go to the controller so that the text can be filled
    // in later.
    canvas.namelevelGamePlaytext =
        AddLabel(AddUiElement(runtime, "Title", screen, {0.5f, 0.93f}, {900, 120}), "", 72, kInk);
    canvas.textHint = AddLabel(AddUiElement(runtime, "Coins", screen, {0.85f, 0.93f}, {220, 100}), "", 56, kInk);

    GameObject* hint = AddUiElement(runtime, "BtnHint", screen, {0.5f, 0.07f}, {160, 160});
    AddPicture(hint, "icon_hint", true);
    // Looks the board controller up at each press instead of capturing it, since this builder is
    // not given one. A press while there is no instance does nothing.
    hint->AddComponent<Button>()->onClick().AddListener([] {
        if (Manager::Instance != nullptr) Manager::Instance->GetObjHint();
    });

    // The offer's blocker is checked when a level is won or started, so it lives on the play
    // screen, which is showing then.
    GameObject* video = AddUiElement(runtime, "BtnRewardCoin", screen, {0.8f, 0.07f}, {160, 160});
    AddPicture(video, "icon_video", true);
    // A child stretched over the button, so it keeps the button's 160 by 160 area without a size
    // of its own. Its alpha of 0.6 dims the icon and still lets it show through.
    GameObject* blur = AddUiPanel(runtime, "BlurRewardVideo", video->transform());
    AddPicture(blur, "", true)->color = {0.2f, 0.2f, 0.2f, 0.6f};

    // The two intros share one anchor and one size, so they would lie on top of each other if both
    // were active. Each starts hidden.
    canvas.objIntroLevel1 = AddUiElement(runtime, "IntroLevel1", screen, {0.5f, 0.84f}, {960, 110});
    AddLabel(canvas.objIntroLevel1, "Slide the cat over every cell", 52, kInk);
    canvas.objIntroLevel1->SetActive(false);
    canvas.objIntroLevel2 = AddUiElement(runtime, "IntroLevel2", screen, {0.5f, 0.84f}, {960, 110});
    AddLabel(canvas.objIntroLevel2, "Slide back to undo a step", 52, kInk);
    canvas.objIntroLevel2->SetActive(false);

    play->SetActive(false);
    canvas.objGamePlay = play;
    return blur;
}

// Sets the animator up completely before hiding the panel, so the controller needs just two
// pointers: animShop to drive it and objShopPanel to show or hide it.
void BuildShopPanel(Runtime& runtime, Transform* canvasRoot, ManagerCanvas& canvas) {
    GameObject* shop = AddUiPanel(runtime, "PanelShop", canvasRoot);
    AddPicture(shop, "panel_large", true);
    canvas.animShop = shop->AddComponent<Animator>();
    canvas.animShop->updateMode = AnimatorUpdateMode::Unscaled;  // the shop stops the game clock
    canvas.animShop->SetController(ShopController());
    shop->SetActive(false);
    canvas.objShopPanel = shop;
}

// Both words fill the same 1000 by 280 area and both stay active under Graphics. Only the root is
// switched off, so activating the root alone would show one on top of the other.
void BuildBanner(Runtime& runtime, Transform* canvasRoot, ManagerCanvas& canvas) {
    GameObject* banner = AddUiElement(runtime, "Banner", canvasRoot, {0.5f, 0.6f}, {1000, 280});
    GameObject* graphics = AddUiPanel(runtime, "Graphics", banner->transform());
    GameObject* perfect = AddUiPanel(runtime, "Perfect", graphics->transform());
    AddPicture(perfect, "banner_perfect", false);
    AddLabel(perfect, "Perfect!", 96, kCream);
    GameObject* go = AddUiPanel(runtime, "Go", graphics->transform());
    AddPicture(go, "banner_go", false);
    AddLabel(go, "Go!", 96, kCream);
    banner->SetActive(false);
    canvas.objGoPerfect = banner;
}

}  // namespace

ScreensParts BuildScreensController(Runtime& runtime, Camera* camera) {
    GameObject* root = runtime.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    ManagerCanvas* canvas = root->AddComponent<ManagerCanvas>();
    canvas->vesion = kAnalyticsVersion;
    canvas->mainCamera = camera;
    ScreensParts parts;
    // This is the one builder with a result, because the blocker goes to the wallet and has no
    // field on the canvas controller.
    parts.blurRewardVideo = BuildPlayScreen(runtime, root->transform(), *canvas);
    BuildShopPanel(runtime, root->transform(), *canvas);
    BuildBanner(runtime, root->transform(), *canvas);
    parts.canvas = canvas;
    return parts;
}

}  // namespace tabby
