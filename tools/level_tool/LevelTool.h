#pragma once
// The grid level editor: a rectangular grid of tool cells, each a copy of an authored cell
// template carrying a LevelToolInfo. A level is read back onto the grid cell by cell:
// every cell handed to LoadMap marks the tool cell at its world position with its index.
// Tool cells can then be looked up by index, cleared and laid out again.

#include <string>
#include <vector>

#include "host/component.h"
#include "host/game_object.h"
#include "host/math.h"

namespace tabby {

class LevelToolInfo;

// Tool cells by row and column. The references read nullptr once their cell is destroyed.
struct ToolCellGrid {
    int rows = 0;
    int columns = 0;
    std::vector<ObjectRef> cells;  // row by row

    bool empty() const { return cells.empty(); }
    GameObject* at(int row, int column) const {
        return cells[static_cast<std::size_t>(row * columns + column)].get();
    }
};

class LevelTool : public Component {
public:
    int width = 7;                   // columns
    int height = 8;                  // rows
    GameObject* ceil = nullptr;      // authored: the tool-cell template, with a LevelToolInfo
    Vec2 posStart;                   // world position of row 0, column 0; chosen by Init
    float offsetX = 2;               // distance between columns
    float offsetY = 2;               // distance between rows
    std::string iconBlue;            // authored: the sprite of a marked tool cell
    Vec2 posStart2;                  // authored: posStart when width is even
    Vec2 posStartNone2;              // authored: posStart when width is odd
    bool isInit = false;             // built and not cleared since
    ToolCellGrid matrix1;
    std::vector<int> listOrder;      // indexes recorded by the last LoadMap

    // The tool cells; rebuilt first (OnReset) when missing, empty or not built.
    const ToolCellGrid& matrix();

    // Builds the grid under this object. Earlier children stay where they are.
    void Init();
    // Moves every tool cell to where posStart and the offsets put it now.
    void UpdateChange();
    void OnReset();
    // Destroys everything under this object at once, tool cells or not.
    void Clear();
    // Turning a marked grid into a level object is left to the level files: nothing here.
    void CreateMap();
    // Marks the tool cell at world position `pos` with `index`; when none stands there, the
    // one standing 0.5 above it.
    void LoadMap(int index, Vec3 pos);
    // The first marked tool cell, rows first, whose index is `index`; nullptr if none.
    LevelToolInfo* FindCeil(int index);

protected:
    void OnFirstActive() override;

private:
    Vec3 CellPosition(int row, int column) const;
    bool MarkCellsAt(int index, Vec3 pos, Vec3 shift);
};

}  // namespace tabby
