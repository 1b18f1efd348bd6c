#pragma once
// The grid level editor as authored in the "Tools" scene: a LevelTool whose 7 x 9 tool
// cells stand on the world positions of the board's cells, row 0 at the top, so that a
// level copied where the board places its levels reads back cell for cell.

namespace tabby {

class LevelTool;
class Runtime;

LevelTool* BuildLevelToolObject(Runtime& runtime);

}  // namespace tabby
