#pragma once
// Small levels for the tools' tests, made into level objects the way the scenes make
// them, and a board controller that holds them as its level list without playing them.

#include <string>
#include <vector>

#include "board/Manager.h"
#include "common/level_file.h"
#include "host/runtime.h"
#include "scene/levels/level_objects.h"

namespace tabby::test {

// The square of four: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
inline const std::vector<GridPosition> kSquare{{0, 0}, {0, 1}, {1, 0}, {1, 1}};

// Level n of the list is cells[n - 1]; hint strings are left empty.
inline std::vector<LevelData> MakeLevels(const std::vector<std::vector<GridPosition>>& cells) {
    std::vector<LevelData> levels;
    for (std::size_t i = 0; i < cells.size(); ++i) levels.push_back({static_cast<int>(i) + 1, cells[i], ""});
    return levels;
}

// A board controller on an inactive object: it registers its single instance and holds the
// level list, and never builds a level.
inline Manager* MakeLevelList(Runtime& runtime, const std::vector<std::vector<GridPosition>>& cells) {
    GameObject* holder = runtime.CreateObject("Levels");
    holder->SetActive(false);
    Manager* manager = holder->AddComponent<Manager>();
    manager->objLevel = BuildLevelObjects(runtime, MakeLevels(cells));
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
