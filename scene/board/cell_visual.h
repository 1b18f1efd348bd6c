#pragma once
// The authored cell visual and its pool. A visual shows the cell tile, takes the pointer
// (BtnGrid and a collider) and holds, inactive until the board needs them, the four
// connectors, the start piece with the resting cat and the tail of every skin, and the
// hint layer.

namespace tabby {

class GameObject;
class Runtime;
class Transform;

// Enough for the largest level: the whole board.
inline constexpr int kVisualPoolSize = 63;

GameObject* BuildCellVisualTemplate(Runtime& runtime);

// `count` copies of the template under `pool`, in the free state.
void FillVisualPool(Runtime& runtime, const GameObject& visualTemplate, Transform* pool, int count);

}  // namespace tabby
