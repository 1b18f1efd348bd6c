#pragma once
// One pack's level list: a paged scroll view of 3 pages of 20 level buttons (4 rows of 5),
// with previous / next buttons and page dots.

namespace tabby {

class GameObject;
class Runtime;
class Transform;

struct LevelList {
    GameObject* list = nullptr;     // shown and hidden as one of the four lists
    Transform* content = nullptr;   // pages → rows → buttons
};

inline constexpr int kListPages = 3;
inline constexpr int kPageRows = 4;
inline constexpr int kRowButtons = 5;

LevelList BuildLevelList(Runtime& runtime, Transform* parent, int pack);

}  // namespace tabby
