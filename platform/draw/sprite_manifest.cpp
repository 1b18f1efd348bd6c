/*
 * Turns a JSON list of sprites into a map from sprite name to image path and pivot, and reports an
 * unopenable file or malformed content as an Error instead of throwing.
 */
#include "platform/draw/sprite_manifest.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace tabby {

Result<SpriteManifest> LoadSpriteManifest(const std::string& path) {
    std::ifstream in(path);
    if (!in) return Error{"cannot open the art manifest " + path};
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    try {
        const nlohmann::json doc = nlohmann::json::parse(in);
        SpriteManifest manifest;
        for (const auto& sprite : doc.at("sprites")) {
            SpriteInfo info;
            // With the manifest at art/sprites.json, a file entry "ui/a.png" becomes art/ui/a.png.
            info.file = (folder / sprite.at("file").get<std::string>()).string();
            if (sprite.contains("pivot")) {
                info.pivot = {sprite["pivot"].at(0).get<float>(), sprite["pivot"].at(1).get<float>()};
            }
            // A name listed twice keeps its last entry.
            manifest[sprite.at("name").get<std::string>()] = std::move(info);
        }
        return manifest;
    } catch (const nlohmann::json::exception& e) {
        return Error{"the art manifest " + path + " is not readable: " + e.what()};
    }
}

}  // namespace tabby
