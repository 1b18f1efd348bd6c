/*
 * Drives LevelTool from outside: one function marks the grid from a level's children, the other
 * prints the marks. Both may cause the grid to be built, through matrix().
 */
#include "tools/level_tool/level_reading.h"

#include <cstdio>

#include "host/game_object.h"
#include "host/transform.h"
#include "tools/level_tool/LevelTool.h"
#include "tools/level_tool/LevelToolInfo.h"

namespace tabby {

std::vector<int> ReadLevelOntoTool(LevelTool& tool, const Transform& level) {
    std::vector<int> unmatched;
    for (int i = 0; i < level.childCount(); ++i) {
        tool.LoadMap(i, level.GetChild(i)->position());
        // LoadMap empties listOrder first, so an empty list means this very cell found no match.
        if (tool.listOrder.empty()) unmatched.push_back(i);
    }
    return unmatched;
}

std::string FormatToolGrid(LevelTool& tool) {
    const ToolCellGrid& grid = tool.matrix();
    std::string text;
    char column[16];
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.columns; ++c) {
            GameObject* cell = grid.at(r, c);
            const LevelToolInfo* info = cell != nullptr ? cell->GetComponent<LevelToolInfo>() : nullptr;
            // The width is a minimum: 7 becomes two spaces and 7, while 123 leaves no gap before
            // it.
            if (info != nullptr && info->isSelect) std::snprintf(column, sizeof column, "%3d", info->level);
            else std::snprintf(column, sizeof column, "%3s", ".");
            text += column;
        }
        text += '\n';
    }
    return text;
}

}  // namespace tabby
