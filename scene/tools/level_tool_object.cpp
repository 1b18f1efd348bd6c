#include "scene/tools/level_tool_object.h"

#include "common/board_grid.h"
#include "host/runtime.h"
#include "host/sprite_renderer.h"
#include "scene/board/board_object.h"
#include "tools/level_tool/LevelTool.h"
#include "tools/level_tool/LevelToolInfo.h"

namespace tabby {

namespace {
// Above the level's own cells and the cell visuals, so the marks show on top.
constexpr int kToolCellLayer = 20;
constexpr int kIndexLayer = 21;

GameObject* BuildToolCellTemplate(Runtime& runtime) {
    GameObject* cell = runtime.CreateTemplate("ToolCell");
    auto* icon = cell->AddComponent<SpriteRenderer>();
    icon->sprite = "cell";
    icon->sortingOrder = kToolCellLayer;
    icon->color = {1, 1, 1, 0.6f};
    GameObject* label = runtime.CreateObject("Index", cell->transform());
    auto* text = label->AddComponent<WorldText>();
    text->fontSize = 0.45f;
    text->color = {0.25f, 0.2f, 0.2f, 1};
    text->sortingOrder = kIndexLayer;
    auto* info = cell->AddComponent<LevelToolInfo>();
    info->icon = icon;
    info->txt = text;
    return cell;
}
}  // namespace

LevelTool* BuildLevelToolObject(Runtime& runtime) {
    LevelTool* tool = runtime.CreateObject("LevelTool")->AddComponent<LevelTool>();
    tool->ceil = BuildToolCellTemplate(runtime);
    tool->iconBlue = "level_current";
    tool->width = kBoardColumns;
    tool->height = kBoardRows;
    // The board's cell (row r, column c) stands at centre + scale * (c - 3, 4.5 - r).
    tool->offsetX = kBoardScale;
    tool->offsetY = -kBoardScale;
    const LocalPoint topLeft = GridToLocal({0, 0});
    tool->posStartNone2 = {kBoardScale * topLeft.x, kBoardCentreY + kBoardScale * topLeft.y};
    // An even grid is centred the same way, half a column further right.
    tool->posStart2 = {tool->posStartNone2.x + kBoardScale / 2, tool->posStartNone2.y};
    return tool;
}

}  // namespace tabby
