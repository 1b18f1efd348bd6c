// Where the desktop game keeps its data, by the XDG rules.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sdl/data_directory.h"

namespace tabby {
namespace {

TEST(DataDirectory, FollowsTheXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* want;  // nullptr: an error
    };
    const Case cases[] = {
        {"/data/xdg", "/home/ann", "/data/xdg/tabby"},
        {nullptr, "/home/ann", "/home/ann/.local/share/tabby"},
        {"", "/home/ann", "/home/ann/.local/share/tabby"},
        {"relative/dir", "/home/ann", "/home/ann/.local/share/tabby"},
        {"/data/xdg", nullptr, "/data/xdg/tabby"},
        {nullptr, nullptr, nullptr},
        {nullptr, "not/absolute", nullptr},
    };
    for (const Case& c : cases) {
        auto dir = DefaultDataDirectory({c.xdg, c.home});
        if (c.want == nullptr) {
            EXPECT_FALSE(dir.ok()) << (c.home ? c.home : "(no home)");
        } else {
            ASSERT_TRUE(dir.ok()) << dir.error();
            EXPECT_EQ(dir.value(), c.want);
        }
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
    EXPECT_FALSE(EnsureDirectory((base / "file" / "below").string()).ok());
    std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace tabby
