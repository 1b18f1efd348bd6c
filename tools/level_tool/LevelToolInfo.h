#pragma once
// One tool cell of the grid level editor: its look, its index text, and the mark it holds.

#include <string>

#include "host/component.h"
#include "host/math.h"

namespace tabby {

class SpriteRenderer;
class WorldText;

class LevelToolInfo : public Component {
public:
    SpriteRenderer* icon = nullptr;  // authored: the cell's look
    WorldText* txt = nullptr;        // authored: shows the cell's index
    bool isSelect = false;           // the cell is marked
    int level = -1;                  // the index it is marked with; -1 = none
    Vec2 pos{-100, -100};            // (row, column) in the grid, set when the grid is built

    // Marks the cell with index i and shows `sprite`; a marked cell keeps its first mark.
    void SetIndex(int i, const std::string& sprite);
    // Unmarks the cell and shows `sprite`.
    void Reset(const std::string& sprite);

protected:
    void OnCopied(const CopyMap& map) override;
};

}  // namespace tabby
