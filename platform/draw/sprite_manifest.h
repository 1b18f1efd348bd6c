#pragma once
// The art manifest: which file draws each sprite name, and the sprite's pivot.

#include <map>
#include <string>

#include "common/result.h"
#include "host/math.h"

namespace tabby {

struct SpriteInfo {
    std::string file;        // path of the image (SVG or PNG)
    Vec2 pivot{0.5f, 0.5f};  // the point that sits on the object's position, 0..1 from the top left
};

using SpriteManifest = std::map<std::string, SpriteInfo, std::less<>>;

// Reads the manifest JSON; file names in it are relative to the manifest's folder.
Result<SpriteManifest> LoadSpriteManifest(const std::string& path);

}  // namespace tabby
