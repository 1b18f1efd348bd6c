#pragma once
// Level objects made from the level files: a root with a Hint component holding the hint
// string, and one child per cell, in child order, at its lattice point, each with a sprite
// renderer that only serves authoring.

#include <vector>

#include "common/level_file.h"

namespace tabby {

class GameObject;
class Runtime;

GameObject* BuildLevelObject(Runtime& runtime, const LevelData& level);

// Level n at position n - 1.
std::vector<GameObject*> BuildLevelObjects(Runtime& runtime, const std::vector<LevelData>& levels);

}  // namespace tabby
