#pragma once
// Small level objects for the tools' tests: a template whose children are bare cells at
// the lattice points of the given grid positions, child 0 first, and a board controller
// that holds them as its level list without playing them.

#include <string>
#include <vector>

#include "board/Manager.h"
#include "common/board_grid.h"
#include "host/runtime.h"
#include "host/sprite_renderer.h"

namespace tabby::test {

// The square of four: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
inline const std::vector<GridPosition> kSquare{{0, 0}, {0, 1}, {1, 0}, {1, 1}};

inline GameObject* MakeLevelObject(Runtime& runtime, const std::vector<LocalPoint>& points) {
    GameObject* level = runtime.CreateTemplate("Level");
    for (std::size_t i = 0; i < points.size(); ++i) {
        GameObject* cell = runtime.CreateObject("Cell" + std::to_string(i), level->transform());
        cell->transform()->SetLocalPosition({points[i].x, points[i].y, 0});
        cell->AddComponent<SpriteRenderer>()->sprite = "cell";
    }
    return level;
}

inline GameObject* MakeLevelObject(Runtime& runtime, const std::vector<GridPosition>& cells) {
    std::vector<LocalPoint> points;
    for (GridPosition p : cells) points.push_back(GridToLocal(p));
    return MakeLevelObject(runtime, points);
}

// A board controller on an inactive object: it registers its single instance and holds the
// level list, and never builds a level.
inline Manager* MakeLevelList(Runtime& runtime, std::vector<GameObject*> levels) {
    GameObject* holder = runtime.CreateObject("Levels");
    holder->SetActive(false);
    Manager* manager = holder->AddComponent<Manager>();
    manager->objLevel = std::move(levels);
    return manager;
}

// The texts of the log's messages, in order.
inline std::vector<std::string> Messages(const DebugLog& log) {
    std::vector<std::string> texts;
    for (const LogEntry& entry : log.entries()) {
        if (entry.level == LogLevel::Message) texts.push_back(entry.text);
    }
    return texts;
}

}  // namespace tabby::test
