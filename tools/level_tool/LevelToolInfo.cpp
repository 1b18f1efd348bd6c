#include "tools/level_tool/LevelToolInfo.h"

#include "board/scene_lookup.h"
#include "host/game_object.h"
#include "host/sprite_renderer.h"

namespace tabby {

void LevelToolInfo::SetIndex(int i, const std::string& sprite) {
    if (isSelect) return;
    level = i;
    RequiredInstance(icon, "LevelToolInfo.icon").sprite = sprite;
    isSelect = true;
    RequiredInstance(txt, "LevelToolInfo.txt").text = std::to_string(i);
}

void LevelToolInfo::Reset(const std::string& sprite) {
    level = -1;
    RequiredInstance(icon, "LevelToolInfo.icon").sprite = sprite;
    isSelect = false;
    RequiredInstance(txt, "LevelToolInfo.txt").text.clear();
}

void LevelToolInfo::OnCopied(const CopyMap& map) {
    icon = map.RemapComponent(icon);
    txt = map.RemapComponent(txt);
}

}  // namespace tabby
