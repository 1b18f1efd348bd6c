#pragma once
// Where the desktop game keeps its files, by the XDG rules: settings in $XDG_DATA_HOME/tabby
// (else ~/.local/share/tabby), rebuildable files in $XDG_CACHE_HOME/tabby (else ~/.cache/tabby).

#include <string>

#include "common/result.h"

namespace tabby {

struct DataDirectoryEnvironment {
    const char* xdgDataHome = nullptr;   // $XDG_DATA_HOME (may be unset or empty)
    const char* home = nullptr;          // $HOME
    const char* xdgCacheHome = nullptr;  // $XDG_CACHE_HOME
};

DataDirectoryEnvironment CurrentEnvironment();

// An empty or relative XDG variable is ignored, as the rules ask.
Result<std::string> DefaultDataDirectory(const DataDirectoryEnvironment& env);
Result<std::string> DefaultCacheDirectory(const DataDirectoryEnvironment& env);

// Creates the folder (and missing parents); an error when it cannot be made or is a file.
Result<std::string> EnsureDirectory(const std::string& path);

}  // namespace tabby
