/*
 * Builds the scrolling level list of one pack: pages of level buttons under a content node, with
 * arrows and dots below. A ScrollRect on the list moves the content sideways, and a ScrollSnapRect
 * on the same object gets the pack number and the controls. The caller receives the list, to show
 * or hide, and the content, to reach the buttons.
 */
#include "scene/screens/level_list.h"

#include <string>

#include "common/level_numbering.h"
#include "flow/LevelBtn.h"
#include "flow/ScrollSnapRect.h"
#include "host/button.h"
#include "host/runtime.h"
#include "host/shake.h"
#include "host/scroll_rect.h"
#include "host/ui_graphics.h"
#include "host/ui_rect.h"
#include "scene/screens/ui_kit.h"

namespace tabby {

namespace {
const Vec2 kViewport{1080, 1000};
const Vec2 kButtonSize{180, 180};
constexpr float kColumnStep = 200;
constexpr float kRowStep = 230;

// Children by index: current mark, solved mark, label, lock overlay (with its marker), and
// the hidden level number that the click passes on.
void BuildLevelButton(Runtime& rt, Transform* row, int level, Vec2 at) {
    std::string n = std::to_string(level);
    Button* button = MakeButton(rt, row, "Level_" + n, "level_button", at, kButtonSize);
    GameObject* object = button->gameObject();
    object->AddComponent<Shake>();  // played by a tap while the level is locked
    Transform* b = object->transform();
    // Both marks start hidden while the lock starts shown. The creation order fixes the child
    // indexes, so a new child belongs after the existing ones.
    MakeImage(rt, b, "Current", "level_current", {0, 0}, kButtonSize)->gameObject()->SetActive(false);
    MakeImage(rt, b, "Solved", "level_solved", {0, 0}, kButtonSize)->gameObject()->SetActive(false);
    MakeText(rt, b, "Label", "", {0, 0}, kButtonSize, 72);
    Image* lock = MakeImage(rt, b, "Lock", "level_lock", {0, 0}, kButtonSize);
    MakeImage(rt, lock->transform(), "Marker", "level_lock_marker", {0, 0}, kButtonSize)->gameObject()->SetActive(false);
    Text* number = MakeText(rt, b, "Number", "", {0, 0}, kButtonSize, 10);
    number->gameObject()->SetActive(false);
    LevelBtn* levelBtn = object->AddComponent<LevelBtn>();
    // The listener holds the Text, not the level, so a tap passes whatever the text contains at
    // that moment; here it is still empty.
    button->onClick().AddListener([levelBtn, number] { levelBtn->LoadLevel(number); });
}
}  // namespace

LevelList BuildLevelList(Runtime& rt, Transform* parent, int pack) {
    std::string k = std::to_string(pack);
    GameObject* list = MakeNode(rt, parent, "LevelList" + k, {0, -60}, kViewport);
    AddImage(list, "", /*raycastTarget=*/true)->color = {1, 1, 1, 0};  // catches drags between buttons
    GameObject* content = MakeNode(rt, list->transform(), "Content" + k, {0, 0}, kViewport);

    // Counts on through all pages: page 1, row 2, column 3 (all from zero) is 20 + 10 + 3 = 33
    // places after the pack's first level.
    int level = LevelNumber(pack, 1);
    for (int page = 0; page < kListPages; ++page) {
        GameObject* pageObject = MakeNode(rt, content->transform(), "Page" + k + "_" + std::to_string(page), {0, 0}, kViewport);
        for (int r = 0; r < kPageRows; ++r) {
            GameObject* row = rt.CreateObject("Row" + std::to_string(r), pageObject->transform());
            for (int col = 0; col < kRowButtons; ++col) {
                // Offsets from the page's centre: columns run from -400 to 400 and rows from 345
                // down to -345. The row's height is included because the row object is given no
                // position of its own.
                Vec2 at{(static_cast<float>(col) - 2) * kColumnStep, (1.5f - static_cast<float>(r)) * kRowStep};
                BuildLevelButton(rt, row->transform(), level++, at);
            }
        }
    }

    ScrollRect* scroll = list->AddComponent<ScrollRect>();
    scroll->content = content->transform();
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->inertia = false;  // the pager glides to a page itself

    ScrollSnapRect* pager = list->AddComponent<ScrollSnapRect>();
    pager->TypeN = pack;
    pager->unselectedPage = "page_dot_off";
    pager->selectedPage = "page_dot_on";
    // Below the pages, inside the list so that only the shown list's controls take taps.
    Transform* l = list->transform();
    // The viewport ends 500 below its centre, so controls at -580 with a half height of 60 clear
    // it by 20.
    pager->prevButton = MakeButton(rt, l, "BtnPrev" + k, "icon_prev", {-440, -580}, {120, 120});
    pager->nextButton = MakeButton(rt, l, "BtnNext" + k, "icon_next", {440, -580}, {120, 120});
    GameObject* dots = MakeNode(rt, l, "PageDots" + k, {0, -580}, {300, 60});
    for (int page = 0; page < kListPages; ++page) {
        // The child index equals the page number; the dots sit at -80, 0 and 80 and all begin with
        // the unselected sprite.
        MakeImage(rt, dots->transform(), "Dot" + std::to_string(page), "page_dot_off",
                  {(static_cast<float>(page) - 1) * 80, 0}, {48, 48});
    }
    pager->pageSelectionIcons = dots->transform();
    return {list, content->transform()};
}

}  // namespace tabby
