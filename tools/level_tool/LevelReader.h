#pragma once
// The editor's front end in the authoring scene: once every component of the scene has
// started, it reads the level instance that is the first child of `source` onto `tool`,
// cell by cell, and then goes quiet. Cells that no tool cell stands under are reported.

#include <vector>

#include "host/component.h"

namespace tabby {

class LevelTool;
class Transform;

class LevelReader : public UpdatingComponent {
public:
    LevelTool* tool = nullptr;      // authored
    Transform* source = nullptr;    // authored: its child 0 is the level instance to read
    std::vector<int> unmatched;     // child indexes of the cells that found no tool cell

protected:
    void OnUpdate() override;
};

}  // namespace tabby
