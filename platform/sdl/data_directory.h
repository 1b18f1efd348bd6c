#pragma once
// Where the desktop game keeps its files: $XDG_DATA_HOME/tabby, else ~/.local/share/tabby.

#include <string>

#include "common/result.h"

namespace tabby {

struct DataDirectoryEnvironment {
    const char* xdgDataHome = nullptr;  // $XDG_DATA_HOME (may be unset or empty)
    const char* home = nullptr;         // $HOME
};

DataDirectoryEnvironment CurrentEnvironment();

// The folder by the XDG rules. An empty or relative XDG_DATA_HOME is ignored, as the rules ask.
Result<std::string> DefaultDataDirectory(const DataDirectoryEnvironment& env);

// Creates the folder (and missing parents); an error when it cannot be made or is a file.
Result<std::string> EnsureDirectory(const std::string& path);

}  // namespace tabby
