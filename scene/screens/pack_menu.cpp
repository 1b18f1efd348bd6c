// The pack menu: four pack buttons with their names and "/60" counts, and the star total.
#include <string>

#include "flow/ManagerCanvas.h"
#include "flow/MenuPannel.h"
#include "flow/SystemBack.h"
#include "host/button.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "scene/screens/screens.h"
#include "scene/screens/ui_kit.h"

namespace tabby {

// Hands the buttons and texts to ManagerCanvas through its fields; no click listeners are attached
// here.
void BuildPackMenu(const ScreenContext& c) {
    GameObject* screen = MakeCover(c.runtime, c.canvas, "PackMenu");
    AddImage(screen, "background");
    screen->AddComponent<MenuPannel>();
    screen->AddComponent<SystemBack>()->indexType = SystemBack::kBackMenuPack;
    Transform* t = screen->transform();
    ManagerCanvas& screens = c.screens;
    screens.objMenu = screen;
    screens.btnBackMenuPack = MakeButton(c.runtime, t, "BtnBackMenuPack", "icon_back", {-400, 820}, {160, 160});
    MakeImage(c.runtime, t, "StarIcon", "icon_star", {250, 820}, {120, 120});
    screens.amoutStar = MakeText(c.runtime, t, "AmountStar", "0", {390, 820}, {200, 120}, 72);

    // Both tables run in pack order, so entry i belongs to pack i + 1; swapping two would put one
    // pack's name or count on another's button.
    Text** names[] = {&screens.textMenu1, &screens.textMenu2, &screens.textMenu3, &screens.textMenu4};
    Text** counts[] = {&screens.textStarMenu1, &screens.textStarMenu2, &screens.textStarMenu3, &screens.textStarMenu4};
    for (int i = 0; i < 4; ++i) {
        std::string pack = std::to_string(i + 1);
        // Centres at 450, 150, -150 and -450; a height of 250 leaves 50 units between buttons.
        Vec2 at{0, 450 - 300.0f * static_cast<float>(i)};
        // The pack number doubles as the sprite's suffix, from pack_button_1 to pack_button_4, so
        // a further pack would also need its own sprite.
        Button* button = MakeButton(c.runtime, t, "BtnPack" + pack, "pack_button_" + pack, at, {900, 250});
        Transform* b = button->transform();
        *names[i] = MakeText(c.runtime, b, "Name", "", {0, 20}, {700, 120}, 80);
        // On the pale pill at the lower right of the button.
        *counts[i] = MakeText(c.runtime, b, "Count", "", {275, -49}, {250, 64}, 44);
        // Added in pack order: index 0 is pack 1.
        screens.btnMenuPacks.push_back(button);
    }
    screen->SetActive(false);
}

}  // namespace tabby
