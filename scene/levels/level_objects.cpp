/*
 * Turns each level's data into an inactive template whose root carries the hint and whose children
 * are the cells, placed by converting grid points to local ones.
 */
#include "scene/levels/level_objects.h"

#include <string>

#include "board/Hint.h"
#include "host/runtime.h"
#include "host/sprite_renderer.h"

namespace tabby {

GameObject* BuildLevelObject(Runtime& runtime, const LevelData& level) {
    GameObject* root = runtime.CreateTemplate("Level " + std::to_string(level.number));
    root->AddComponent<Hint>()->hint = level.hint;
    for (size_t i = 0; i < level.cells.size(); ++i) {
        // Names count from 0, so a level of three cells gets Cell 0 to Cell 2.
        GameObject* cell = runtime.CreateObject("Cell " + std::to_string(i), root->transform());
        const LocalPoint p = GridToLocal(level.cells[i]);
        cell->transform()->SetLocalPosition({p.x, p.y, 0});
        cell->AddComponent<SpriteRenderer>()->sprite = "cell";
    }
    // The board activates its copy once the cells are dressed.
    root->SetActive(false);
    return root;
}

// Positions follow the order of the input alone; level.number serves just for the object's name.
// An empty set gives an empty vector.
std::vector<GameObject*> BuildLevelObjects(Runtime& runtime, const std::vector<LevelData>& levels) {
    std::vector<GameObject*> objects;
    objects.reserve(levels.size());
    for (const LevelData& level : levels) objects.push_back(BuildLevelObject(runtime, level));
    return objects;
}

}  // namespace tabby
