#pragma once
// The board as authored in the play scene: the board controller with its fields, the parent
// of the level instance and its anchor, the pool of free cell visuals, the cat head and its
// target.

#include <vector>

namespace tabby {

class GameObject;
class Manager;
class Runtime;

// World placement of the board: the 7 x 9 cells fit the play camera between the play
// screen's top and bottom bars. The grid's middle lies half a row above a level's origin,
// so this puts the middle of the grid at the middle of the screen.
inline constexpr float kBoardScale = 0.9f;
inline constexpr float kBoardCentreY = -0.5f * kBoardScale;
inline constexpr float kCatSpeed = 12.0f;  // world units per second

Manager* BuildBoard(Runtime& runtime, std::vector<GameObject*> levelObjects);

}  // namespace tabby
