// The level-select screen: the open pack's title and its level list; back leads to the pack menu.
#include "flow/LevelPannel.h"
#include "flow/ManagerCanvas.h"
#include "flow/SystemBack.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "scene/screens/level_list.h"
#include "scene/screens/screens.h"
#include "scene/screens/ui_kit.h"

namespace tabby {

void BuildLevelSelect(const ScreenContext& c) {
    GameObject* screen = MakeCover(c.runtime, c.canvas, "LevelSelect");
    AddImage(screen, "background");
    screen->AddComponent<LevelPannel>();
    screen->AddComponent<SystemBack>()->indexType = SystemBack::kBackLevel;
    Transform* t = screen->transform();
    ManagerCanvas& screens = c.screens;
    screens.objLevel = screen;
    screens.textLevel = MakeText(c.runtime, t, "TextLevel", "", {0, 820}, {700, 140}, 90);
    screens.btnBackLevel = MakeButton(c.runtime, t, "BtnBackLevel", "icon_back", {-400, 820}, {160, 160});

    // Pointers to the four separately named fields, so the loop can fill them by index; their
    // order must follow the pack numbers.
    Transform** roots[] = {&screens.transLevel1, &screens.transLevel2, &screens.transLevel3, &screens.transLevel4};
    for (int pack = 1; pack <= 4; ++pack) {
        LevelList list = BuildLevelList(c.runtime, t, pack);
        // Each list is hidden on its own, apart from the screen, since all four occupy the same
        // place.
        list.list->SetActive(false);
        // Pack 1 lands at index 0, so objLevels[pack - 1] is a pack's list only while packs are
        // added in ascending order.
        screens.objLevels.push_back(list.list);
        *roots[pack - 1] = list.content;
    }
    screen->SetActive(false);
}

}  // namespace tabby
