// The screenshot key: the file name of a shot, the folder made at first activation, and the
// capture asked for in the frame the space key goes down.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/renderer.h"
#include "host/runtime.h"
#include "platform/headless/headless_platform.h"
#include "tools/cmh/cmh.h"

namespace tabby {
namespace {

namespace fs = std::filesystem;

// Remembers every capture with the frame it was asked for in.
class CaptureLog : public Renderer {
public:
    struct Shot {
        std::int64_t frame;
        std::string path;
    };
    std::vector<Shot> shots;
    std::int64_t frame = 0;

    // Notes the frame being drawn, which CaptureScreenshot then attaches to the shot. A capture
    // asked for ahead of that frame's Render would be logged under the previous number, so the
    // check for 57 covers this order too.
    void Render(const Runtime& runtime) override { frame = runtime.time().frameCount(); }
    // Reports success without writing a file; the tests here look at the path only.
    Result<void> CaptureScreenshot(const std::string& path) override {
        shots.push_back({frame, path});
        return {};
    }
};

// A folder named after the running test, so that two tests do not share one. It is cleared at both
// ends, and the destructor also runs when a failed ASSERT returns early. Make it only inside a
// test: current_test_info() is null elsewhere.
class TempFolder {
public:
    TempFolder()
        : path_(fs::temp_directory_path() /
                (std::string("tabby_cmh_") + testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(cmh, NamesShotsByFolderAndFrameWithAtLeastFourDigits) {
    struct Case {
        const char* folder;
        std::int64_t frame;
        const char* path;
    };
    // Four digits are a minimum: 57 gains two zeros, 9999 fills the width and 123456 is kept
    // whole.
    for (const Case& c : {Case{"ScreenshotFolder", 57, "ScreenshotFolder/0057 shot.png"},
                          Case{"ScreenshotFolder", 1, "ScreenshotFolder/0001 shot.png"},
                          Case{"shots/today", 9999, "shots/today/9999 shot.png"},
                          Case{"shots", 123456, "shots/123456 shot.png"}}) {
        EXPECT_EQ(cmh::ShotPath(c.folder, c.frame), c.path);
    }
}

TEST(cmh, DefaultsToTheScreenshotFolder) { EXPECT_EQ(cmh().folder, "ScreenshotFolder"); }

TEST(cmh, MakesItsFolderWithMissingParentsAndKeepsAnExistingOne) {
    TempFolder temp;
    const fs::path folder = temp.path() / "a" / "b";
    // The first run has to make both a and b. The second, with a fresh runtime, finds them in
    // place and must not take that for an error.
    for (int run = 0; run < 2; ++run) {
        Runtime runtime;
        runtime.CreateObject("Shots")->AddComponent<cmh>()->folder = folder.string();
        runtime.RunFrame(1.0 / 60);
        EXPECT_TRUE(fs::is_directory(folder)) << "run " << run;
        EXPECT_EQ(runtime.log().Count(LogLevel::Error), 0u) << "run " << run;
    }
}

TEST(cmh, ReportsAFolderThatCannotBeMade) {
    TempFolder temp;
    fs::create_directories(temp.path());
    // A plain file stands where a parent folder is needed, so making "file/shots" fails whatever
    // rights the user has.
    const fs::path blocker = temp.path() / "file";
    std::ofstream(blocker) << "not a folder";
    Runtime runtime;
    runtime.CreateObject("Shots")->AddComponent<cmh>()->folder = (blocker / "shots").string();
    runtime.RunFrame(1.0 / 60);
    EXPECT_TRUE(runtime.log().ContainsPart("was not created", LogLevel::Error));
}

TEST(cmh, CapturesTheFrameInWhichSpaceWentDown) {
    TempFolder temp;
    Runtime runtime;
    CaptureLog renderer;
    runtime.SetRenderer(&renderer);
    HeadlessPlatform platform(runtime);
    const std::string folder = (temp.path() / "ScreenshotFolder").string();
    runtime.CreateObject("Shots")->AddComponent<cmh>()->folder = folder;
    // Frames 1 to 55 pass without a key, Return falls in frame 56 and Space in frame 57.
    platform.RunFrames(55);
    platform.PressKey(KeyCode::Return);  // other keys take no shot
    platform.RunFrames(1);
    platform.PressKey(KeyCode::Space);
    platform.RunFrames(1);  // frame 57
    // Frames 58 to 60 must take no further shot, so one press gives one file. The second press
    // below then falls in frame 61.
    platform.RunFrames(3);
    ASSERT_EQ(renderer.shots.size(), 1u);
    EXPECT_EQ(renderer.shots[0].frame, 57);
    EXPECT_EQ(renderer.shots[0].path, folder + "/0057 shot.png");

    platform.PressKey(KeyCode::Space);
    platform.RunFrames(1);  // frame 61
    ASSERT_EQ(renderer.shots.size(), 2u);
    EXPECT_EQ(renderer.shots[1].path, folder + "/0061 shot.png");
}

}  // namespace
}  // namespace tabby
