// The tabby executable as a person or a test script runs it.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/server/server_process.h"

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the command could not be started or did not exit normally, so it can't
// be mistaken for an exit code, which is 0 to 255.
struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr
};

// Runs the executable; its raster cache goes to `cache` rather than the user's own.
Outcome Tabby(const fs::path& cache, const std::string& arguments, const std::string& environment = "") {
    // The shell applies the assignments before the executable to this run alone, and the final
    // redirection puts error messages into the same pipe as normal output.
    const std::string command =
        "XDG_CACHE_HOME=" + cache.string() + " " + environment + " " TABBY_EXECUTABLE " " + arguments + " 2>&1";
    Outcome run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    // A line longer than 511 characters arrives in pieces, which the loop joins again.
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.output += buffer.data();
    // The output is read to its end first; waiting earlier could hang on a child blocked by a full
    // pipe. The result is a wait status, so the exit code has to be extracted from it.
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Gives each test its own randomly named folder for cache, data and input files, so no test sees
// another's saved state. It is removed afterwards, also when an ASSERT ended the test early.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        dir_ = fs::temp_directory_path() / ("tabby-app-" + std::to_string(seed()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The leading space lets further options be appended or put around it. The data folder is not
    // created here; the executable has to do that.
    std::string Small() const { return " --headless --width 270 --height 480 --data-dir " + (dir_ / "data").string(); }
    fs::path dir_;
};

TEST_F(AppTest, HelpListsTheOptions) {
    const Outcome run = Tabby(dir_, "--help");
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--headless", "--frames", "--screenshot", "--script", "--data-dir"}) {
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
    }
}

TEST_F(AppTest, HeadlessRunWritesTheScreenshotAndTheSettingsFile) {
    const fs::path shot = dir_ / "shot.png";
    const Outcome run = Tabby(dir_, Small() + " --frames 3 --screenshot " + shot.string());
    ASSERT_EQ(run.status, 0) << run.output;
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 270);
    EXPECT_EQ(png->h, 480);
    SDL_FreeSurface(png);
    EXPECT_TRUE(fs::is_regular_file(dir_ / "data" / "settings.sqlite"));
}

TEST_F(AppTest, TheDataFolderFollowsXdgDataHome) {
    // Small() is not used because its --data-dir would name the folder, and here the environment
    // variable has to.
    const Outcome run = Tabby(dir_, "--headless --width 270 --height 480 --frames 1", "XDG_DATA_HOME=" + dir_.string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::is_regular_file(dir_ / "tabby" / "settings.sqlite"));
}

TEST_F(AppTest, FaultsStopTheRunWithAClearMessage) {
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the executable reads them.
    std::ofstream(dir_ / "bad.txt") << "wait 0.1\nfly away\n";
    std::ofstream(dir_ / "missing.txt") << "tap NoSuchButton\n";
    std::ofstream(dir_ / "file") << "not a folder";
    struct Case {
        std::string arguments;
        const char* message;
    };
    // The faults come from different stages: a script line that can't be parsed, a tap whose
    // target does not exist, a screenshot in a folder that does not exist, a plain file as data
    // folder, options that don't go together, and an address with the wrong scheme.
    const Case cases[] = {
        {Small() + " --script " + (dir_ / "bad.txt").string(), "script line 2: unknown command \"fly\""},
        {Small() + " --script " + (dir_ / "missing.txt").string(), "script line 1: no object named \"NoSuchButton\""},
        {Small() + " --frames 1 --screenshot " + (dir_ / "no" / "shot.png").string(), "was not written"},
        {"--headless --data-dir " + (dir_ / "file").string(), "cannot use"},
        {"--screenshot x.png", "need --headless"},
        {Small() + " --server ftp://127.0.0.1:1", "must start with http:// or https://"},
    };
    for (const Case& c : cases) {
        const Outcome run = Tabby(dir_, c.arguments);
        EXPECT_NE(run.status, 0) << c.arguments;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

// The line the backend manager logs after a device login: "Id=<player>/ NewUser=True".
std::string LoggedInPlayer(const std::string& output) {
    // The name lies between the two marks: in "Id=AB12/ NewUser=True" they are at 0 and 7, so 7 -
    // 0 - 3 = 4 characters are taken. If either mark is absent the result is empty, which the
    // callers' length check catches.
    const size_t at = output.find("Id=");
    const size_t end = output.find("/ NewUser=", at);
    return at == std::string::npos || end == std::string::npos ? "" : output.substr(at + 3, end - at - 3);
}

// Headless frames do not wait for the clock, so a run is given frames enough for the login's
// round trip on a slow machine (about a second and a half of them here).
constexpr const char* kOnlineFrames = " --frames 3000";

TEST_F(AppTest, AFreshInstallIsOnlineWithItsOwnBackendAndKeepsItsDeviceAccount) {
    const Outcome first = Tabby(dir_, Small() + kOnlineFrames);
    ASSERT_EQ(first.status, 0) << first.output;
    const std::string player = LoggedInPlayer(first.output);
    // Without this check two failed logins would both give an empty name and pass the comparison
    // at the end.
    EXPECT_EQ(player.size(), 16u) << first.output;
    EXPECT_TRUE(fs::is_regular_file(dir_ / "data" / "server.sqlite"));
    EXPECT_TRUE(fs::is_regular_file(dir_ / "data" / "device_id"));
    // Runs on the same data folder, so the saved device id must lead back to the same player.
    const Outcome second = Tabby(dir_, Small() + kOnlineFrames);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(LoggedInPlayer(second.output), player);
}

TEST_F(AppTest, AServerAddressFromTheEnvironmentIsWhereTheGameLogsIn) {
    // Has to stay alive to the end of the test, as the game logs in to it and the lookup below
    // asks it again.
    tabby::server::testing::ServerProcess server;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port());
    const Outcome run = Tabby(dir_, Small() + kOnlineFrames, "TABBY_SERVER=" + url);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string player = LoggedInPlayer(run.output);
    ASSERT_EQ(player.size(), 16u) << run.output;
    // With an address given, the game must not start a backend of its own, which would leave this
    // file.
    EXPECT_FALSE(fs::exists(dir_ / "data" / "server.sqlite"));
    std::ifstream idFile(dir_ / "data" / "device_id");
    std::string deviceId;
    std::getline(idFile, deviceId);
    tabby::server::testing::Client client(server.port());
    // Asks the server which player belongs to the device id the game saved, which proves that the
    // login reached this process and not merely that a line was logged.
    tabby::server::testing::Reply lookup = client.Operator("/v1/admin/players/lookup", {{"device_id", deviceId}});
    ASSERT_EQ(lookup.status, 200) << lookup.body;
    EXPECT_EQ(lookup.body["player"]["player_id"], player);
}

}  // namespace
