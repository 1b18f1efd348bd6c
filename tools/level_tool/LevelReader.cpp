#include "tools/level_tool/LevelReader.h"

#include <string>

#include "host/authored_lookup.h"
#include "host/runtime.h"
#include "tools/level_tool/LevelTool.h"
#include "tools/level_tool/level_reading.h"

namespace tabby {

void LevelReader::OnUpdate() {
    // The first frame call comes after every first activation of that frame, so the level
    // copy and the tool grid both exist by now. One reading is all that is asked for.
    SetEnabled(false);
    Transform& level = *RequiredField(source, "LevelReader.source").GetChild(0);
    unmatched = ReadLevelOntoTool(RequiredField(tool, "LevelReader.tool"), level);
    for (int index : unmatched) {
        runtime().log().LogWarning("LevelReader: cell " + std::to_string(index) + " of \"" +
                                   level.gameObject()->name() + "\" stands under no tool cell");
    }
}

}  // namespace tabby
