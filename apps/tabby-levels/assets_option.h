#pragma once
// The --assets option shared by the subcommands that read the committed levels.

#include <string>

#include <CLI/CLI.hpp>

namespace tabby::level_tool {

// Adds --assets to `command`, defaulting to the source tree's assets folder.
void AddAssetsOption(CLI::App& command, std::string& assetsDirectory);

}  // namespace tabby::level_tool
