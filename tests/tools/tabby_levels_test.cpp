// tabby-levels solve and editor, run as a designer runs them: the printed hint string is
// the smallest path by child index, the editor grid shows each cell's index where it
// stands, and unreadable levels or too small a budget end with a failing exit code.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "common/hint_string.h"
#include "common/level_file.h"

namespace tabby {
namespace {

namespace fs = std::filesystem;

struct Output {
    std::string text;
    int exitCode = -1;
};

Output RunTool(const std::string& arguments) {
    const std::string command = std::string(TABBY_LEVELS_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    Output output;
    if (pipe == nullptr) return output;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) output.text += buffer.data();
    const int status = pclose(pipe);
    output.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

LevelData Level(int number) {
    auto level = LoadLevelFile(TABBY_ASSETS_DIR, number);
    EXPECT_TRUE(level) << level.error();
    return level ? level.value() : LevelData{};
}

// The smallest path by child index, by a depth-first walk that tries cells in index order.
bool SmallestPath(const LevelData& level, std::vector<int>& path, std::vector<bool>& used) {
    if (path.size() == level.cells.size()) return true;
    for (int v = 0; v < static_cast<int>(level.cells.size()); ++v) {
        const auto k = static_cast<std::size_t>(v);
        if (used[k] || NeighbourDirection(level.cells[static_cast<std::size_t>(path.back())], level.cells[k]) ==
                           Direction::kNone) {
            continue;
        }
        used[k] = true;
        path.push_back(v);
        if (SmallestPath(level, path, used)) return true;
        path.pop_back();
        used[k] = false;
    }
    return false;
}

std::string SmallestHintString(const LevelData& level) {
    std::vector<int> path{0};
    std::vector<bool> used(level.cells.size(), false);
    used[0] = true;
    EXPECT_TRUE(SmallestPath(level, path, used)) << "level " << level.number;
    return FormatHintString(path);
}

// A copy of the committed levels that a test may change; removed when it goes.
class AssetsCopy {
public:
    explicit AssetsCopy(const std::string& name) : root_(fs::temp_directory_path() / name) {
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::copy(fs::path(TABBY_ASSETS_DIR) / "levels", root_ / "levels");
    }
    ~AssetsCopy() { fs::remove_all(root_); }
    void Write(int number, const std::string& text) const { std::ofstream(root_ / "levels" / LevelFileName(number)) << text; }
    std::string path() const { return root_.string(); }

private:
    fs::path root_;
};

TEST(TabbyLevelsSolve, PrintsTheSmallestHintStringAndSucceeds) {
    for (int number : {1, 12, 60}) {
        const LevelData level = Level(number);

        const Output out = RunTool("solve " + std::to_string(number));
        const std::vector<std::string> lines = Lines(out.text);
        ASSERT_GE(lines.size(), 3u) << out.text;
        EXPECT_EQ(lines.front(), SmallestHintString(level)) << "level " << number;
        EXPECT_EQ(lines[1].rfind("xxx___", 0), 0u) << out.text;
        EXPECT_NE(lines.back().find("hint string complete"), std::string::npos) << out.text;
        EXPECT_EQ(out.exitCode, 0) << out.text;
    }
}

TEST(TabbyLevelsSolve, TooSmallABudgetAsksForMoreAndFails) {
    const Output out = RunTool("solve 240 --budget 3");
    const std::vector<std::string> lines = Lines(out.text);
    ASSERT_GE(lines.size(), 4u) << out.text;
    // Four entries: the start cell and the three cells reached within the budget.
    auto entries = ParseHintString(lines[0]);
    ASSERT_TRUE(entries) << lines[0];
    EXPECT_EQ(entries.value().size(), 4u);
    EXPECT_EQ(lines[1], "xxx___4");
    EXPECT_EQ(lines[2], "Thêm số Try ngay");
    EXPECT_NE(lines.back().find("path not complete"), std::string::npos) << out.text;
    EXPECT_EQ(out.exitCode, 1);
}

TEST(TabbyLevelsSolve, RefusesLevelNumbersOffTheList) {
    for (const char* number : {"0", "241", "x"}) EXPECT_NE(RunTool(std::string("solve ") + number).exitCode, 0) << number;
    EXPECT_NE(RunTool("solve 5 --budget -1").exitCode, 0);
}

TEST(TabbyLevelsSolve, NamesTheLevelFileItCannotRead) {
    const AssetsCopy assets("tabby_levels_solve_assets");
    assets.Write(17, "level 17\nboard\n");
    const Output out = RunTool("solve 3 --assets " + assets.path());
    EXPECT_NE(out.text.find("level 17"), std::string::npos) << out.text;
    EXPECT_EQ(out.exitCode, 1);
    // A stale hint string does not stop the solver: making a new one is what it is for.
    assets.Write(17, FormatLevelText(LevelData{17, Level(17).cells, "0-"}));
    const Output fixed = RunTool("solve 17 --assets " + assets.path());
    EXPECT_EQ(fixed.exitCode, 0) << fixed.text;
}

// A 6 x 7 block has so many complete paths that a long search logs far more step lines than
// the log keeps; the hint string found first is still printed, once, as the result.
TEST(TabbyLevelsSolve, PrintsTheHintStringWhenTheLogHasDroppedIt) {
    LevelData block{17, {}, "0-"};
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 7; ++column) block.cells.push_back({row, column});
    }
    const AssetsCopy assets("tabby_levels_solve_block");
    assets.Write(17, FormatLevelText(block));
    const Output out = RunTool("solve 17 --budget 12000000 --assets " + assets.path());
    const std::vector<std::string> lines = Lines(out.text);
    ASSERT_GE(lines.size(), 3u) << out.text;
    EXPECT_EQ(lines[0].rfind("(the log keeps its last", 0), 0u) << "the search must outgrow the log: " << lines[0];
    const std::string hint = SmallestHintString(block);
    EXPECT_EQ(lines[1], hint);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), hint), 1);
    EXPECT_NE(lines.back().find("hint string complete"), std::string::npos) << lines.back();
    EXPECT_EQ(out.exitCode, 0);
}

TEST(TabbyLevelsEditor, PrintsEachCellsIndexWhereItStands) {
    for (int number : {3, 150, 240}) {
        const LevelData level = Level(number);
        std::vector<std::vector<std::string>> grid(9, std::vector<std::string>(7, "."));
        for (std::size_t k = 0; k < level.cells.size(); ++k) {
            grid[static_cast<std::size_t>(level.cells[k].row)][static_cast<std::size_t>(level.cells[k].column)] =
                std::to_string(k);
        }
        const Output out = RunTool("editor " + std::to_string(number));
        ASSERT_EQ(out.exitCode, 0) << out.text;
        const std::vector<std::string> lines = Lines(out.text);
        ASSERT_EQ(lines.size(), 10u) << out.text;
        for (int row = 0; row < 9; ++row) {
            std::istringstream words(lines[static_cast<std::size_t>(row) + 1]);
            std::vector<std::string> marks;
            for (std::string w; words >> w;) marks.push_back(w);
            EXPECT_EQ(marks, grid[static_cast<std::size_t>(row)]) << "level " << number << " row " << row;
        }
    }
}

TEST(TabbyLevels, HelpListsSolveAndEditor) {
    const Output out = RunTool("--help");
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_NE(out.text.find("solve"), std::string::npos);
    EXPECT_NE(out.text.find("editor"), std::string::npos);
    const Output solveHelp = RunTool("solve --help");
    EXPECT_NE(solveHelp.text.find("--budget"), std::string::npos);
}

}  // namespace
}  // namespace tabby
