/*
 * Writes the built-in assets path into the caller's string before binding it, so the help text
 * shows that path as the default.
 */
#include "apps/tabby-levels/assets_option.h"

namespace tabby::level_tool {

void AddAssetsOption(CLI::App& command, std::string& assetsDirectory) {
    assetsDirectory = TABBY_ASSETS_DIR;
    command.add_option("--assets", assetsDirectory, "assets folder that holds levels/001.txt .. levels/240.txt")
        ->capture_default_str();
}

}  // namespace tabby::level_tool
