#pragma once
// The editor's front end: hand a level instance to a LevelTool cell by cell, and show the
// marked grid as text.

#include <string>
#include <vector>

namespace tabby {

class LevelTool;
class Transform;

// Calls LoadMap for every cell of the level instance, in child order, with its child index
// and world position. Returns the child indexes of the cells no tool cell stood under.
std::vector<int> ReadLevelOntoTool(LevelTool& tool, const Transform& level);

// One line per grid row, row 0 first: each tool cell's index, or "." when it is unmarked,
// right-aligned in columns three characters wide.
std::string FormatToolGrid(LevelTool& tool);

}  // namespace tabby
