/*
 * Builds one fixed picture of a level in play from plain objects, with no game logic behind it,
 * which gives a renderer the same load on each run. The world comes first (camera, sky, board,
 * snaking body, head), then a canvas with icons and text. Everything is created in the runtime
 * passed in and nothing is handed back, so a second call on the same runtime adds a second set.
 */
#include "bench/desktop/play_screen.h"

#include <string>

#include "common/board_grid.h"
#include "host/camera.h"
#include "host/sprite_renderer.h"
#include "host/ui_graphics.h"
#include "host/ui_rect.h"

namespace tabby::bench {
namespace {

constexpr Color kSkin{46 / 255.0f, 158 / 255.0f, 107 / 255.0f, 1};

// `order` stacks the body over the cells at 0: connectors at 2, start piece at 3, tail at 4, head
// at 5.
SpriteRenderer* AddSprite(Runtime& runtime, Transform* parent, const std::string& sprite, Vec2 size, int order) {
    GameObject* o = runtime.CreateObject(sprite, parent);
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite = sprite;
    s->size = size;
    s->sortingOrder = order;
    return s;
}

GameObject* AddUi(Runtime& runtime, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* o = runtime.CreateObject("ui", parent);
    o->AddComponent<UiRect>()->SetFixed(anchor, size);
    o->transform()->SetLocalPosition({position.x, position.y, 0});
    return o;
}

}  // namespace

void BuildPlayScreen(Runtime& runtime) {
    // Size 6 is half the view's height, so the view is 12 units tall and, at 9:16, 6.75 wide. The
    // background's size is worked out from this and has to change with it.
    runtime.CreateObject("Main Camera")->AddComponent<Camera>()->orthographicSize = 6;

    // Canvases draw over the world, so a sky behind the board is a world sprite: the screen
    // at camera size 6.
    AddSprite(runtime, nullptr, "background", {12.0f * 9 / 16, 12}, -100);

    GameObject* level = runtime.CreateObject("Level");
    level->transform()->SetLocalScale({0.92f, 0.92f, 1});
    level->transform()->SetPosition({0, -0.6f, 0});
    // The path snakes along the top rows, left to right then back.
    GridPosition head{};
    for (int row = 0; row < kBoardRows; ++row) {
        for (int column = 0; column < kBoardColumns; ++column) {
            GameObject* cell = runtime.CreateObject("Cell", level->transform());
            const LocalPoint p = GridToLocal({row, column});
            cell->transform()->SetLocalPosition({p.x, p.y, 0});
            AddSprite(runtime, cell->transform(), "cell", {1, 1}, 0);
            // Numbers the cells along the path. Odd rows count from the right, so on seven columns
            // row 1 starts with step 7 at column 6.
            const int step = row * kBoardColumns + (row % 2 == 0 ? column : kBoardColumns - 1 - column);
            if (step == 0) {
                AddSprite(runtime, cell->transform(), "start_piece", {0.68f, 0.68f}, 3)->color = kSkin;
                AddSprite(runtime, cell->transform(), "tail_0_right", {1, 1}, 4);
            } else if (step < 32) {
                // The path's first cell in a row joins the row above; the others join the cell
                // before them, on the left in even rows and on the right in odd ones.
                const bool turn = column == (row % 2 == 0 ? 0 : kBoardColumns - 1);
                const char* toward = turn ? "connector_up" : row % 2 == 0 ? "connector_left" : "connector_right";
                const Vec2 size = turn ? Vec2{0.6f, 1.6f} : Vec2{1.6f, 0.6f};
                AddSprite(runtime, cell->transform(), toward, size, 2)->color = kSkin;
                // On seven columns step 31 is row 4, column 3. Row 4 is even, so the path heads
                // right there, and the head's 90 degree turn below relies on that.
                if (step == 31) head = {row, column};
            }
        }
    }
    GameObject* cat = runtime.CreateObject("Cat", level->transform());
    const LocalPoint h = GridToLocal(head);
    cat->transform()->SetLocalPosition({h.x, h.y, 0});
    cat->transform()->SetLocalEulerAngles({0, 0, 90});  // the head faces down at 0; walking right
    AddSprite(runtime, cat->transform(), "cat_head_0_walk_0", {1, 1}, 5);

    GameObject* bar = runtime.CreateObject("TopBar");
    bar->AddComponent<Canvas>();
    const char* icons[] = {"icon_pause", "icon_reload", "icon_hint", "icon_shop"};
    for (int i = 0; i < 4; ++i) {
        auto* icon = AddUi(runtime, bar->transform(), {0, 1}, {110 + 190.0f * static_cast<float>(i), -120}, {160, 160});
        icon->AddComponent<Image>()->sprite = icons[i];
    }
    AddUi(runtime, bar->transform(), {1, 1}, {-230, -120}, {120, 120})->AddComponent<Image>()->sprite = "icon_coin";
    auto* coins = AddUi(runtime, bar->transform(), {1, 1}, {-100, -120}, {160, 120})->AddComponent<Text>();
    coins->text = "250";
    coins->fontSize = 64;
    coins->color = {0x5A / 255.0f, 0x3A / 255.0f, 0x2E / 255.0f, 1};
    coins->alignment = TextAlignment::MiddleLeft;
    auto* title = AddUi(runtime, bar->transform(), {0.5f, 1}, {0, -300}, {900, 140})->AddComponent<Text>();
    title->text = "Beginner 1";
    title->fontSize = 96;
    title->color = coins->color;
}

}  // namespace tabby::bench
