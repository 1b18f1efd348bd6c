/*
 * Chooses the game's data and cache folders from environment values and creates a folder on
 * request. The two Default functions hand XdgFolder their own variable and home-relative fallback;
 * they build a path without creating it, which is left to EnsureDirectory.
 */
#include "platform/sdl/data_directory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tabby {
namespace {

namespace fs = std::filesystem;

// <xdg>/tabby, else <home>/<homeRelative>/tabby.
Result<std::string> XdgFolder(const char* xdg, const char* home, const char* homeRelative, const char* variable) {
    // An empty path is not absolute, so an empty variable falls through to HOME like an unset one.
    if (xdg != nullptr && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "tabby").string();
    if (home != nullptr && fs::path(home).is_absolute()) return (fs::path(home) / homeRelative / "tabby").string();
    return Error{std::string("no folder for the game: neither ") + variable + " nor HOME is an absolute path"};
}

}  // namespace

DataDirectoryEnvironment CurrentEnvironment() {
    // These pointers belong to the process environment, and changing a variable later can
    // invalidate them.
    return {std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), std::getenv("XDG_CACHE_HOME")};
}

Result<std::string> DefaultDataDirectory(const DataDirectoryEnvironment& env) {
    return XdgFolder(env.xdgDataHome, env.home, ".local/share", "XDG_DATA_HOME");
}

Result<std::string> DefaultCacheDirectory(const DataDirectoryEnvironment& env) {
    return XdgFolder(env.xdgCacheHome, env.home, ".cache", "XDG_CACHE_HOME");
}

Result<std::string> EnsureDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path)) {
        return Error{"cannot use " + path + " as the data directory" + (ec ? ": " + ec.message() : ": not a folder")};
    }
    return path;
}

}  // namespace tabby
