#include "platform/sdl/data_directory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tabby {

DataDirectoryEnvironment CurrentEnvironment() {
    return {std::getenv("XDG_DATA_HOME"), std::getenv("HOME")};
}

Result<std::string> DefaultDataDirectory(const DataDirectoryEnvironment& env) {
    namespace fs = std::filesystem;
    if (env.xdgDataHome != nullptr && fs::path(env.xdgDataHome).is_absolute()) {
        return (fs::path(env.xdgDataHome) / "tabby").string();
    }
    if (env.home != nullptr && fs::path(env.home).is_absolute()) {
        return (fs::path(env.home) / ".local" / "share" / "tabby").string();
    }
    return Error{"no data directory: neither XDG_DATA_HOME nor HOME is an absolute path (use --data-dir)"};
}

Result<std::string> EnsureDirectory(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path)) {
        return Error{"cannot use " + path + " as the data directory" + (ec ? ": " + ec.message() : ": not a folder")};
    }
    return path;
}

}  // namespace tabby
