// Where the desktop game keeps its data, by the XDG rules.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sdl/data_directory.h"

namespace tabby {
namespace {

// The first test feeds environment values to the directory lookups as plain arguments, so the real
// environment is neither read nor changed by the test itself. The second runs EnsureDirectory
// against the real file system, in a folder named after the process id.
TEST(DataDirectory, FollowsTheXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* data;  // nullptr: an error
        const char* cache;
    };
    // An absolute XDG value wins even without a home. An unset, empty or relative one falls back
    // to the home folder, which must itself be absolute.
    const Case cases[] = {
        {"/xdg", "/home/ann", "/xdg/tabby", "/xdg/tabby"},
        {nullptr, "/home/ann", "/home/ann/.local/share/tabby", "/home/ann/.cache/tabby"},
        {"", "/home/ann", "/home/ann/.local/share/tabby", "/home/ann/.cache/tabby"},
        {"relative/dir", "/home/ann", "/home/ann/.local/share/tabby", "/home/ann/.cache/tabby"},
        {"/xdg", nullptr, "/xdg/tabby", "/xdg/tabby"},
        {nullptr, nullptr, nullptr, nullptr},
        {nullptr, "not/absolute", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // The same variable value stands for XDG_DATA_HOME in one lookup, XDG_CACHE_HOME in the other.
        auto data = DefaultDataDirectory({c.xdg, c.home, "/elsewhere"});
        // The slot each lookup should ignore holds "/elsewhere", so reading the wrong variable
        // shows up as a wrong path.
        auto cache = DefaultCacheDirectory({"/elsewhere", c.home, c.xdg});
        // A null data path marks the row as an error for both lookups; skipping ahead avoids
        // asking a failed result for its value.
        if (c.data == nullptr) {
            EXPECT_FALSE(data.ok()) << (c.home ? c.home : "(no home)");
            EXPECT_FALSE(cache.ok()) << (c.home ? c.home : "(no home)");
            continue;
        }
        ASSERT_TRUE(data.ok()) << data.error();
        ASSERT_TRUE(cache.ok()) << cache.error();
        EXPECT_EQ(data.value(), c.data);
        EXPECT_EQ(cache.value(), c.cache);
    }
}

TEST(DataDirectory, IsCreatedWithItsParentsButNeverOverAFile) {
    const auto base = std::filesystem::temp_directory_path() / ("tabby-data-" + std::to_string(::getpid()));
    const auto nested = base / "a" / "b" / "tabby";
    auto made = EnsureDirectory(nested.string());
    ASSERT_TRUE(made.ok()) << made.error();
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(EnsureDirectory(nested.string()).ok()) << "an existing folder is fine";

    std::ofstream(base / "file") << "x";
    EXPECT_FALSE(EnsureDirectory((base / "file").string()).ok());
    // A regular file cannot be a parent folder, so creating anything below it must fail too.
    EXPECT_FALSE(EnsureDirectory((base / "file" / "below").string()).ok());
    std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace tabby
