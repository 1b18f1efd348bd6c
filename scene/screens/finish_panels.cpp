// The moments that take the win panel's place: the pack-complete panel after a pack's last
// level, and the game-complete screen once every level of every pack is solved.
#include <string>

#include "common/level_numbering.h"
#include "flow/ManagerCanvas.h"
#include "flow/SystemBack.h"
#include "host/button.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "scene/screens/screens.h"
#include "scene/screens/ui_kit.h"

namespace tabby {

namespace {
Text* ButtonWord(Button* button) { return button->transform()->GetChild(0)->gameObject()->GetComponent<Text>(); }

// A row of stars under a count: what the player has collected.
void BuildStars(Runtime& rt, Transform* parent, Vec2 at, const std::string& count) {
    GameObject* stars = MakeNode(rt, parent, "Stars", at, {700, 320});
    const float xs[] = {-200, 0, 200};
    const float ys[] = {0, 40, 0};
    const float sizes[] = {150, 200, 150};
    for (int i = 0; i < 3; ++i) MakeImage(rt, stars->transform(), "Star", "icon_star", {xs[i], ys[i]}, {sizes[i], sizes[i]});
    MakeText(rt, stars->transform(), "Count", count, {0, -150}, {600, 100}, 64);
}
}  // namespace

void BuildPackCompletePanel(const ScreenContext& c) {
    ManagerCanvas* screens = &c.screens;
    GameObject* panel = MakeModalPanel(c.runtime, c.canvas, "PackCompletePanel", "panel_large", {920, 1240});
    // The back key goes on, as on the win panel.
    panel->AddComponent<SystemBack>()->indexType = SystemBack::kNextLevel;
    Transform* frame = PanelFrame(panel);
    MakeText(c.runtime, frame, "Title", "Pack complete!", {60, 480}, {640, 140}, 80);
    MakeImage(c.runtime, frame, "HappyCat", "cat_head_0_happy_0", {0, 250}, {260, 260});
    BuildStars(c.runtime, frame, {0, -20}, std::to_string(kLevelsPerPack) + " / " + std::to_string(kLevelsPerPack));
    screens->textPackComplete = MakeText(c.runtime, frame, "TextPackComplete", "", {0, -250}, {820, 100}, 52);
    Button* next = MakeButton(c.runtime, frame, "BtnPackNext", "button_wide", {0, -420}, {620, 170}, "Next");
    next->onClick().AddListener([screens] { screens->NextLevel(); });
    screens->textPackNext = ButtonWord(next);
    MakeButton(c.runtime, frame, "BtnPackHome", "icon_back", {-340, 500}, {160, 160})->onClick().AddListener([screens] {
        screens->BackLevelGameFromGamePlay();
    });
    AddSlideUp(panel);
    panel->SetActive(false);
    screens->objPackComplete = panel;
}

void BuildGameCompleteScreen(const ScreenContext& c) {
    ManagerCanvas* screens = &c.screens;
    GameObject* screen = MakeCover(c.runtime, c.canvas, "GameComplete");
    AddImage(screen, "background", /*raycastTarget=*/true);  // keeps touches from the board below
    screen->AddComponent<SystemBack>()->indexType = SystemBack::kLeavePlay;
    Transform* t = screen->transform();
    MakeText(c.runtime, t, "Title", "You did it!", {0, 700}, {1000, 180}, 110);
    MakeText(c.runtime, t, "Subtitle", "Every trail walked", {0, 560}, {1000, 100}, 60);
    MakeHero(c.runtime, t, "FinishHero", {0, 200});  // the tabby asleep, the whole game done
    BuildStars(c.runtime, t, {0, -280}, std::to_string(kLevelCount) + " / " + std::to_string(kLevelCount));
    MakeButton(c.runtime, t, "BtnGameCompleteLevels", "button_wide", {0, -640}, {620, 180}, "Levels")
        ->onClick()
        .AddListener([screens] { screens->BackLevelGameFromGamePlay(); });
    screen->SetActive(false);
    screens->objGameComplete = screen;
}

}  // namespace tabby
