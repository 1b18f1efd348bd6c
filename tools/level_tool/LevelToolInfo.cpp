/*
 * Keeps level, isSelect, sprite and text in step, so a cell changes its mark only by way of Reset.
 */
#include "tools/level_tool/LevelToolInfo.h"

#include "host/authored_lookup.h"
#include "host/game_object.h"
#include "host/sprite_renderer.h"

namespace tabby {

void LevelToolInfo::SetIndex(int i, const std::string& sprite) {
    if (isSelect) return;
    level = i;
    RequiredField(icon, "LevelToolInfo.icon").sprite = sprite;
    isSelect = true;
    RequiredField(txt, "LevelToolInfo.txt").text = std::to_string(i);
}

void LevelToolInfo::Reset(const std::string& sprite) {
    level = -1;
    RequiredField(icon, "LevelToolInfo.icon").sprite = sprite;
    isSelect = false;
    RequiredField(txt, "LevelToolInfo.txt").text.clear();
}

// Points the copy at its own icon and text; otherwise marking it would change those of the
// template.
void LevelToolInfo::OnCopied(const CopyMap& map) {
    icon = map.RemapComponent(icon);
    txt = map.RemapComponent(txt);
}

}  // namespace tabby
