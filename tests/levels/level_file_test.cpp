/*
 * Tests level files at three depths: parsing and formatting the text of one level, checking the
 * parsed level for faults, and loading files from a directory. The text tests start from kSquare
 * and damage one place at a time, so the reported line and fault can be worked out by hand.
 * Parsing and checking are separate steps: a text can parse and still describe a level that
 * FindLevelFaults rejects. The loading tests write a complete valid set to a temporary directory,
 * then spoil single files in it.
 */
#include "common/level_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/level_numbering.h"

namespace tabby {
namespace {

// A 2 x 2 level in the top left corner, solved right, down, left.
const std::string kSquare =
    "# a comment\n"
    "level 7\n"
    "board\n"
    "S o . . . . .\n"
    "o o . . . . .\n"
    ". . . . . . .\n"
    ". . . . . . .\n"
    ". . . . . . .\n"
    ". . . . . . .\n"
    ". . . . . . .\n"
    ". . . . . . .\n"
    ". . . . . . .\n"
    "cell 0 0 0\n"
    "cell 1 0 1\n"
    "cell 2 1 0\n"
    "cell 3 1 1\n"
    "hint 0-1-3-2-\n";

// Replaces the first occurrence only. A missing from text is reported as a test failure and the
// text comes back unchanged, so a case that no longer matches kSquare cannot go unnoticed.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(LevelFileTest, ParsesCellsInChildOrderAndTheHint) {
    auto level = ParseLevelText(kSquare, 7);
    ASSERT_TRUE(level) << level.error();
    EXPECT_EQ(level.value().number, 7);
    // The positions in the order of their cell indices. The hint 0-1-3-2- therefore runs right,
    // down and left through them.
    const std::vector<GridPosition> cells{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    EXPECT_EQ(level.value().cells, cells);
    EXPECT_EQ(level.value().hint, "0-1-3-2-");
    EXPECT_TRUE(FindLevelFaults(level.value()).empty());
}

TEST(LevelFileTest, ToleratesWindowsLineEndsAndExtraBlanks) {
    std::string text;
    // Each line end becomes two blanks, a carriage return and a newline. The hint is the last
    // line's final word, so trailing characters left in place would show up in it.
    for (char c : kSquare) text += c == '\n' ? std::string("  \r\n") : std::string(1, c);
    auto level = ParseLevelText(text, 7);
    ASSERT_TRUE(level) << level.error();
    EXPECT_EQ(level.value().hint, "0-1-3-2-");
}

TEST(LevelFileTest, FormattedTextParsesBackToTheSameLevel) {
    // The hint is deliberately not a playable one: it must survive the round trip as plain text,
    // since judging it is left to FindLevelFaults.
    const LevelData level{130, {{4, 3}, {3, 3}, {4, 2}, {5, 3}, {5, 4}}, "0-1-..."};
    auto back = ParseLevelText(FormatLevelText(level), 130);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value().number, level.number);
    EXPECT_EQ(back.value().cells, level.cells);
    EXPECT_EQ(back.value().hint, level.hint);
    // Level 130 is the tenth of the third pack: 130 less two packs of 60 leaves 10.
    EXPECT_NE(FormatLevelText(level).find("Advanced 10"), std::string::npos);
}

// One edit of kSquare and a part of the message it must cause.
struct BrokenText {
    std::string from;
    std::string to;
    std::string fault;
};

TEST(LevelFileTest, MalformedFilesNameTheLevelAndTheFault) {
    const std::vector<BrokenText> cases{
        {"level 7\n", "", "level 7: line 2: the file must begin with \"level <number>\""},
        {"level 7\n", "level 8\n", "level 7: line 2: the file says level 8"},
        {"level 7\n", "level seven\n", "level 7: line 2: level number: not a number: seven"},
        {"cell 2 1 0\n", "cell 2 1 0\ncolour red\n", "level 7: line 16: unknown entry \"colour\""},
        {"cell 2 1 0\n", "cell 2 1\n", "line 15: expected \"cell <index> <row> <column>\""},
        {"cell 2 1 0\n", "cell 2 x 0\n", "line 15: cell: not a number: x"},
        {"cell 2 1 0\n", "cell 3 1 0\n", "line 15: cell 3 where cell 2 comes next"},
        {"o o . . . . .\n", "o o . . . .\n", "line 5: a board picture row needs 7 marks"},
        {"o o . . . . .\n", "o o . . x . .\n", "line 5: board picture mark \"x\" is not S, o or ."},
        {"S o . . . . .\n", "S o o . . . .\n", "level 7: the board picture shows 'o' at row 0 column 2 but the cell "
                                               "list gives '.'"},
        {"S o . . . . .\n", "o S . . . . .\n", "the board picture shows 'o' at row 0 column 0"},
        {"board\n", "", "line 3: unknown entry \"S\""},
        {". . . . . . .\ncell 0", "cell 0", "line 12: a board picture row needs 7 marks"},
        {"board\n", "board\nboard\n", "line 4: a board picture row needs 7 marks"},
        {"level 7\n", "level 7\nlevel 7\n", "line 3: a second \"level\" line"},
        {"hint 0-1-3-2-\n", "", "level 7: no \"hint\" line"},
        {"hint 0-1-3-2-\n", "hint 0-1-3-2-\nhint 0-2-3-1-\n", "line 18: a second \"hint\" line"},
        {"hint 0-1-3-2-\n", "hint 0-1- 3-2-\n", "line 17: expected \"hint <hint string>\""},
    };
    for (const BrokenText& c : cases) {
        auto level = ParseLevelText(Replaced(kSquare, c.from, c.to), 7);
        ASSERT_FALSE(level) << c.fault;
        EXPECT_NE(level.error().find(c.fault), std::string::npos) << "got: " << level.error();
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the error begins with this prefix. It carries the number asked for, even where the
        // file says level 8.
        EXPECT_EQ(level.error().rfind("level 7: ", 0), 0u) << level.error();
    }
}

TEST(LevelFileTest, CutShortFilesSayWhatIsMissing) {
    // When the text simply ends, the message names what is missing and gives no line number. The
    // whole message is compared here, not a part.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "level 3: no \"level\" line"},
        {"level 3\n", "level 3: the board picture needs 9 rows"},
        {"level 3\nboard\nS o . . . . .\n", "level 3: the board picture needs 9 rows"},
    };
    for (const auto& [text, fault] : cases) {
        auto level = ParseLevelText(text, 3);
        ASSERT_FALSE(level) << fault;
        EXPECT_EQ(level.error(), fault);
    }
}

struct BrokenLevel {
    std::vector<GridPosition> cells;
    std::string hint;
    std::string fault;
};

TEST(LevelFileTest, EachKindOfLevelFaultIsReportedWithTheLevelNumber) {
    const std::vector<GridPosition> square{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    // Only the first fault is compared, so the order of the checks matters: 0-1-3-1-2- has five
    // entries for four cells, yet the repeated cell is named before the count. Entries are
    // numbered from 0, and a hint needs its closing dash, so 0-1-3-2 counts as 3 entries. In
    // 1-0-2-3- every step is between neighbours, which leaves the start as its one fault. In
    // 0-1-2-3- the step from cell 1 to cell 2 is diagonal.
    const std::vector<BrokenLevel> cases{
        {{}, "", "the level has no cells"},
        {{{0, 0}, {9, 0}}, "0-1-", "cell 1 at row 9 column 0 lies off the board"},
        {{{0, 0}, {0, -1}}, "0-1-", "cell 1 at row 0 column -1 lies off the board"},
        {{{0, 0}, {0, 1}, {0, 0}}, "0-1-2-", "cells 0 and 2 share row 0 column 0"},
        {square, "0-1-x-2-", "hint string: hint entry 2: not a number: x"},
        {square, "0-1-3-", "the hint string has 3 entries for 4 cells"},
        {square, "0-1-3-2", "the hint string has 3 entries for 4 cells"},
        {square, "1-0-2-3-", "the hint string starts at cell 1, not at cell 0"},
        {square, "0-1-3-4-", "hint entry 3 names cell 4, but the level has cells 0..3"},
        {square, "0-1-3-1-2-", "hint entry 3 visits cell 1 again (first at entry 1)"},
        {square, "0-3-1-2-", "hint entry 1 steps from cell 0 to cell 3, which are not orthogonal neighbours"},
        {square, "0-1-2-3-", "hint entry 2 steps from cell 1 to cell 2"},
    };
    for (const BrokenLevel& c : cases) {
        const std::vector<std::string> faults = FindLevelFaults(LevelData{42, c.cells, c.hint});
        ASSERT_FALSE(faults.empty()) << c.fault;
        EXPECT_EQ(faults.front().rfind("level 42: ", 0), 0u) << faults.front();
        EXPECT_NE(faults.front().find(c.fault), std::string::npos) << "got: " << faults.front();
    }
}

TEST(LevelFileTest, MoreCellsThanTheBoardIsAFault) {
    // The 64 cells all share one position, so they are duplicates as well, but the excess over the
    // 9 x 7 board must be reported first.
    LevelData level{1, std::vector<GridPosition>(kBoardCells + 1, GridPosition{0, 0}), ""};
    const std::vector<std::string> faults = FindLevelFaults(level);
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults.front(), "level 1: the level has 64 cells, more than 63");
}

TEST(LevelFileTest, EveryCellFaultIsListedNotOnlyTheFirst) {
    const std::vector<std::string> faults =
        FindLevelFaults(LevelData{5, {{0, 0}, {0, 7}, {0, 0}, {-1, 2}}, "0-"});
    ASSERT_EQ(faults.size(), 4u);
    EXPECT_NE(faults[0].find("cell 1"), std::string::npos);
    EXPECT_NE(faults[1].find("cells 0 and 2"), std::string::npos);
    EXPECT_NE(faults[2].find("cell 3"), std::string::npos);
    EXPECT_NE(faults[3].find("hint string has 1 entries"), std::string::npos);
}

TEST(LevelFileTest, FilesAreNumberedWithThreeDigits) {
    // Padding with zeros makes 7 into 007, while a number that already has three digits stays as
    // it is.
    EXPECT_EQ(LevelFilePath("/a", 7), "/a/levels/007.txt");
    EXPECT_EQ(LevelFilePath("/a", 240), "/a/levels/240.txt");
}

// Gives each test a directory of its own holding a full set of valid levels, so a test only has to
// spoil the files it is about.
class LevelSetLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the tests of this fixture apart when they run side by side.
        directory_ = std::filesystem::temp_directory_path() /
                     ("tabby_levels_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Must come before the first Write, because an output stream does not create missing
        // directories.
        std::filesystem::create_directories(directory_ / "levels");
        for (int n = 1; n <= kLevelCount; ++n) {
            // The same three-cell corner serves for every number. Loading accepts this, as
            // repeated shapes are not among its checks.
            Write(n, FormatLevelText(LevelData{n, {{0, 0}, {0, 1}, {1, 1}}, "0-1-2-"}));
        }
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    void Write(int number, const std::string& text) {
        // Binary mode keeps the line ends as given, and trunc replaces the file that SetUp wrote.
        // The temporary stream closes at the end of the statement, so the text is on file before a
        // test loads it.
        std::ofstream(LevelFilePath(directory_.string(), number), std::ios::binary | std::ios::trunc) << text;
    }

    std::filesystem::path directory_;
};

TEST_F(LevelSetLoadTest, LoadsAllLevelsInOrder) {
    auto levels = LoadLevelSet(directory_.string());
    ASSERT_TRUE(levels) << levels.error();
    ASSERT_EQ(levels.value().size(), static_cast<size_t>(kLevelCount));
    EXPECT_EQ(levels.value().front().number, 1);
    EXPECT_EQ(levels.value().back().number, kLevelCount);
}

TEST_F(LevelSetLoadTest, RefusesTheSetNamingTheFaultyLevel) {
    // Cells 0 and 2 touch only at a corner, so the step 0-2 is the fault; the next step, 2-1, is
    // between neighbours and adds none.
    Write(57, FormatLevelText(LevelData{57, {{0, 0}, {0, 1}, {1, 1}}, "0-2-1-"}));
    std::filesystem::remove(LevelFilePath(directory_.string(), 200));
    auto levels = LoadLevelSet(directory_.string());
    ASSERT_FALSE(levels);
    EXPECT_NE(levels.error().find("level 57: hint entry 1 steps from cell 0 to cell 2"), std::string::npos)
        << levels.error();
    // The error quotes the first fault and only counts the rest, here the missing file of level
    // 200.
    EXPECT_NE(levels.error().find("and 1 more fault"), std::string::npos) << levels.error();

    // Unlike LoadLevelSet, this keeps the good levels beside the faults, so two bad files leave
    // kLevelCount - 2 levels.
    const LevelSetReport report = ReadLevelSet(directory_.string());
    EXPECT_EQ(report.levels.size(), static_cast<size_t>(kLevelCount - 2));
    ASSERT_EQ(report.faults.size(), 2u);
    // Only the beginning is compared, because the temporary directory differs from run to run.
    EXPECT_EQ(report.faults[1].rfind("level 200: cannot read ", 0), 0u) << report.faults[1];
}

TEST_F(LevelSetLoadTest, OneFileLoadsWithItsChecks) {
    // The two cells lie in one row with a gap between them, so the text parses and the step in the
    // hint is what fails.
    Write(3, FormatLevelText(LevelData{3, {{0, 0}, {0, 2}}, "0-1-"}));
    // Level 2 still loads while level 3 is broken: loading one file does not depend on the others.
    EXPECT_TRUE(LoadLevelFile(directory_.string(), 2));
    auto broken = LoadLevelFile(directory_.string(), 3);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error(), "level 3: hint entry 1 steps from cell 0 to cell 1, which are not orthogonal neighbours");
}

}  // namespace
}  // namespace tabby
