/*
 * Reads, checks and writes level files. Text passes through a line reader that enforces the format
 * and compares the drawn board with the cell list, then through separate checks of cell positions
 * and the hint path. Single loads and whole-set loads share one routine that does both stages and
 * collects faults in a list, so a level is handed out only when it has none. Writing uses the same
 * picture builder as the comparison, which keeps the two in step.
 */
#include "common/level_file.h"

#include <array>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

#include "common/hint_string.h"
#include "common/level_numbering.h"

namespace tabby {

namespace {

constexpr char kStartMark = 'S';
constexpr char kCellMark = 'o';
constexpr char kEmptyMark = '.';

using Picture = std::array<std::array<char, kBoardColumns>, kBoardRows>;

std::string LevelPrefix(int number) { return "level " + std::to_string(number) + ": "; }

std::string Where(GridPosition p) { return "row " + std::to_string(p.row) + " column " + std::to_string(p.column); }

// The words are views into the line, not copies, so they are valid only as long as the text being
// read. A carriage return counts as a blank, so files with CRLF line ends read the same.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])) != 0) ++i;
        const size_t begin = i;
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])) == 0) ++i;
        if (i > begin) words.push_back(line.substr(begin, i - begin));
    }
    return words;
}

// The picture the cell list stands for; cells off the board are left out (the checks name them).
Picture PictureOf(const std::vector<GridPosition>& cells) {
    Picture picture;
    for (auto& row : picture) row.fill(kEmptyMark);
    for (size_t child = 0; child < cells.size(); ++child) {
        const GridPosition p = cells[child];
        if (!IsOnBoard(p)) continue;
        // Child 0 is drawn as the start. If two cells share a position the later one overwrites
        // the mark; the shared position itself is reported by AddCellFaults.
        picture[static_cast<size_t>(p.row)][static_cast<size_t>(p.column)] = child == 0 ? kStartMark : kCellMark;
    }
    return picture;
}

// Line-by-line reader whose state is a few flags and a row counter. The Take methods return an
// empty string on success and a fault text otherwise; Read adds the level and line number. The
// state is never reset, so one reader serves one text.
class LevelTextReader {
public:
    explicit LevelTextReader(int number) : number_(number) { level_.number = number; }

    Result<LevelData> Read(std::string_view text) {
        int lineNumber = 0;
        while (!text.empty()) {
            const size_t end = text.find('\n');
            const std::string_view line = text.substr(0, end);
            // The last line may lack a newline; then the whole remainder is consumed, which ends
            // the loop.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            ++lineNumber;
            const std::vector<std::string_view> words = Words(line);
            // Blank lines and comments are skipped before Take sees them, so they may also stand
            // between picture rows, but they still count in the line number.
            if (words.empty() || words.front().front() == '#') continue;
            std::string fault = Take(words);
            if (!fault.empty()) return Error{LevelPrefix(number_) + "line " + std::to_string(lineNumber) + ": " + fault};
        }
        if (!sawLevel_) return Error{LevelPrefix(number_) + "no \"level\" line"};
        if (pictureRows_ < kBoardRows) {
            return Error{LevelPrefix(number_) + "the board picture needs " + std::to_string(kBoardRows) + " rows"};
        }
        if (!sawHint_) return Error{LevelPrefix(number_) + "no \"hint\" line"};
        // Compared only after the last line, because the cell lines may come before or after the
        // picture.
        std::string mismatch = PictureMismatch();
        if (!mismatch.empty()) return Error{LevelPrefix(number_) + mismatch};
        return level_;
    }

private:
    std::string Take(const std::vector<std::string_view>& words) {
        // Picture rows carry no keyword, so this test must come before the key lookup. Until nine
        // rows are read, even a "hint" line is taken as a row and refused.
        if (readingPicture_) return TakePictureRow(words);
        const std::string_view key = words.front();
        if (!sawLevel_ && key != "level") return "the file must begin with \"level <number>\"";
        if (key == "level") return TakeLevel(words);
        if (key == "board") return TakeBoard(words);
        if (key == "cell") return TakeCell(words);
        if (key == "hint") return TakeHint(words);
        return "unknown entry \"" + std::string(key) + "\"";
    }

    std::string TakeLevel(const std::vector<std::string_view>& words) {
        if (sawLevel_) return "a second \"level\" line";
        if (words.size() != 2) return "expected \"level <number>\"";
        auto number = ParseDecimalInt(words[1]);
        if (!number) return "level number: " + number.error();
        // The number in the file must match the one asked for, which catches a file saved or
        // copied under the wrong name.
        if (number.value() != number_) return "the file says level " + std::to_string(number.value());
        sawLevel_ = true;
        return {};
    }

    std::string TakeBoard(const std::vector<std::string_view>& words) {
        // Lines inside a picture never reach this method, so a count above zero means that a full
        // picture was already read.
        if (pictureRows_ > 0) return "a second board picture";
        if (words.size() != 1) return "expected \"board\" alone, with the picture on the lines below";
        readingPicture_ = true;
        return {};
    }

    // Runs only while readingPicture_ is set, which keeps pictureRows_ below kBoardRows and the
    // row index in range.
    std::string TakePictureRow(const std::vector<std::string_view>& words) {
        if (words.size() != static_cast<size_t>(kBoardColumns)) {
            return "a board picture row needs " + std::to_string(kBoardColumns) + " marks";
        }
        for (size_t column = 0; column < words.size(); ++column) {
            const std::string_view mark = words[column];
            if (mark.size() != 1 || (mark[0] != kStartMark && mark[0] != kCellMark && mark[0] != kEmptyMark)) {
                return "board picture mark \"" + std::string(mark) + "\" is not S, o or .";
            }
            picture_[static_cast<size_t>(pictureRows_)][column] = mark[0];
        }
        // The ninth row ends picture mode, and the next line is read by its keyword again.
        if (++pictureRows_ == kBoardRows) readingPicture_ = false;
        return {};
    }

    std::string TakeCell(const std::vector<std::string_view>& words) {
        if (words.size() != 4) return "expected \"cell <index> <row> <column>\"";
        std::array<int, 3> values{};
        for (size_t i = 0; i < values.size(); ++i) {
            auto value = ParseDecimalInt(words[i + 1]);
            if (!value) return "cell: " + value.error();
            values[i] = value.value();
        }
        // The index must equal the number of cells so far, so a cell's place in the vector is its
        // child index. After cells 0 and 1, "cell 3 4 2" is refused because cell 2 comes next.
        if (values[0] != static_cast<int>(level_.cells.size())) {
            return "cell " + std::to_string(values[0]) + " where cell " + std::to_string(level_.cells.size()) +
                   " comes next (cells are listed in child order)";
        }
        level_.cells.push_back({values[1], values[2]});
        return {};
    }

    std::string TakeHint(const std::vector<std::string_view>& words) {
        if (sawHint_) return "a second \"hint\" line";
        if (words.size() != 2) return "expected \"hint <hint string>\" without blanks in the string";
        // Stored as written; its entries are parsed and checked later by HintFault.
        level_.hint = std::string(words[1]);
        sawHint_ = true;
        return {};
    }

    // Reports the first difference, row by row from the top. Cells off the board leave no mark in
    // the expected picture, so they are left to the later cell checks.
    std::string PictureMismatch() const {
        const Picture expected = PictureOf(level_.cells);
        for (int row = 0; row < kBoardRows; ++row) {
            for (int column = 0; column < kBoardColumns; ++column) {
                const char drawn = picture_[static_cast<size_t>(row)][static_cast<size_t>(column)];
                const char listed = expected[static_cast<size_t>(row)][static_cast<size_t>(column)];
                if (drawn != listed) {
                    return "the board picture shows '" + std::string(1, drawn) + "' at " + Where({row, column}) +
                           " but the cell list gives '" + std::string(1, listed) + "'";
                }
            }
        }
        return {};
    }

    int number_;
    LevelData level_;
    Picture picture_{};
    // Rows read so far, which is also the index of the next row to fill.
    int pictureRows_ = 0;
    bool readingPicture_ = false;
    bool sawLevel_ = false;
    bool sawHint_ = false;
};

// Gathers all cell faults instead of stopping at the first, so a designer sees them together.
void AddCellFaults(const LevelData& level, std::vector<std::string>& faults) {
    const std::string prefix = LevelPrefix(level.number);
    if (level.cells.empty()) faults.push_back(prefix + "the level has no cells");
    if (level.cells.size() > static_cast<size_t>(kBoardCells)) {
        faults.push_back(prefix + "the level has " + std::to_string(level.cells.size()) + " cells, more than " +
                         std::to_string(kBoardCells));
    }
    // Child index found at each position, -1 while free. Row 2, column 3 uses slot 2 * 7 + 3 = 17.
    // Off-board cells must be skipped before this lookup, since their slot could be wrong or out
    // of range.
    std::array<int, kBoardCells> childAt{};
    childAt.fill(-1);
    for (size_t child = 0; child < level.cells.size(); ++child) {
        const GridPosition p = level.cells[child];
        if (!IsOnBoard(p)) {
            faults.push_back(prefix + "cell " + std::to_string(child) + " at " + Where(p) + " lies off the board");
            continue;
        }
        int& owner = childAt[static_cast<size_t>(p.row * kBoardColumns + p.column)];
        if (owner >= 0) {
            faults.push_back(prefix + "cells " + std::to_string(owner) + " and " + std::to_string(child) + " share " +
                             Where(p));
        } else {
            // The first cell keeps the slot, so a third cell on the same position is also reported
            // against the first.
            owner = static_cast<int>(child);
        }
    }
}

// The first fault of the hint string, or an empty text.
std::string HintFault(const LevelData& level) {
    auto parsed = ParseHintString(level.hint);
    if (!parsed) return "hint string: " + parsed.error();
    const std::vector<int>& entries = parsed.value();
    const int cellCount = static_cast<int>(level.cells.size());
    // For each cell, the hint entry that first visited it, or -1. The range check below must come
    // before this is indexed.
    std::vector<int> entryOfCell(level.cells.size(), -1);
    for (size_t k = 0; k < entries.size(); ++k) {
        const int cell = entries[k];
        const std::string entry = "hint entry " + std::to_string(k);
        if (cell < 0 || cell >= cellCount) {
            return entry + " names cell " + std::to_string(cell) + ", but the level has cells 0.." +
                   std::to_string(cellCount - 1);
        }
        if (k == 0 && cell != 0) return "the hint string starts at cell " + std::to_string(cell) + ", not at cell 0";
        int& seen = entryOfCell[static_cast<size_t>(cell)];
        if (seen >= 0) return entry + " visits cell " + std::to_string(cell) + " again (first at entry " +
                              std::to_string(seen) + ")";
        seen = static_cast<int>(k);
        if (k > 0) {
            // The previous entry passed the range check in the last round, so both lookups into
            // the cells are in range.
            const int previous = entries[k - 1];
            const GridPosition from = level.cells[static_cast<size_t>(previous)];
            const GridPosition to = level.cells[static_cast<size_t>(cell)];
            if (NeighbourDirection(from, to) == Direction::kNone) {
                return entry + " steps from cell " + std::to_string(previous) + " to cell " + std::to_string(cell) +
                       ", which are not orthogonal neighbours";
            }
        }
    }
    // The entries are known to be distinct and in range by now, so an equal count means the path
    // visits each cell exactly once. An empty hint string also ends up here when the level has
    // cells.
    if (entries.size() != level.cells.size()) {
        return "the hint string has " + std::to_string(entries.size()) + " entries for " +
               std::to_string(level.cells.size()) + " cells";
    }
    return {};
}

Result<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"cannot read " + path};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return Error{"cannot read " + path};
    return text.str();
}

// Reads, parses and checks one file. Every fault goes to `faults`; the level comes back
// only when it has none.
std::optional<LevelData> ReadCheckedLevel(const std::string& assetsDirectory, int number,
                                          std::vector<std::string>& faults) {
    auto text = ReadWholeFile(LevelFilePath(assetsDirectory, number));
    if (!text) {
        // Read errors name only the path, so the level prefix is added here; parse errors already
        // carry it.
        faults.push_back(LevelPrefix(number) + text.error());
        return std::nullopt;
    }
    auto level = ParseLevelText(text.value(), number);
    if (!level) {
        faults.push_back(level.error());
        return std::nullopt;
    }
    // Runs only on text that parsed, so a malformed file reports one fault while a well-formed one
    // can report several.
    const std::vector<std::string> found = FindLevelFaults(level.value());
    if (!found.empty()) {
        faults.insert(faults.end(), found.begin(), found.end());
        return std::nullopt;
    }
    return std::move(level).value();
}

}  // namespace

Result<LevelData> ParseLevelText(std::string_view text, int number) { return LevelTextReader(number).Read(text); }

std::string FormatLevelText(const LevelData& level) {
    std::string text = "# Level " + std::to_string(level.number);
    // Pack names exist only for 1..240. Level 67 gives "# Level 67: Beginner 7"; another number
    // leaves this part out. The reader skips the whole line as a comment.
    if (IsLevelNumber(level.number)) {
        text += ": " + std::string(PackName(PackOfLevel(level.number))) + " " +
                std::to_string(NumberInPack(level.number));
    }
    text += ", " + std::to_string(level.cells.size()) + " cells. S start, o cell, . no cell.\n";
    text += "level " + std::to_string(level.number) + "\nboard\n";
    for (const auto& row : PictureOf(level.cells)) {
        for (size_t column = 0; column < row.size(); ++column) {
            if (column > 0) text += ' ';
            text += row[column];
        }
        text += '\n';
    }
    text += "# cell <child index> <row> <column>\n";
    for (size_t child = 0; child < level.cells.size(); ++child) {
        text += "cell " + std::to_string(child) + " " + std::to_string(level.cells[child].row) + " " +
                std::to_string(level.cells[child].column) + "\n";
    }
    text += "hint " + level.hint + "\n";
    return text;
}

// Cell faults come first, then at most one hint fault, as later hint entries mean little after a
// broken one.
std::vector<std::string> FindLevelFaults(const LevelData& level) {
    std::vector<std::string> faults;
    AddCellFaults(level, faults);
    const std::string hintFault = HintFault(level);
    if (!hintFault.empty()) faults.push_back(LevelPrefix(level.number) + hintFault);
    return faults;
}

std::string LevelFileName(int number) {
    std::string digits = std::to_string(number);
    // Pads to three digits; longer numbers stay as they are.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits + ".txt";
}

std::string LevelFilePath(const std::string& assetsDirectory, int number) {
    return assetsDirectory + "/levels/" + LevelFileName(number);
}

Result<LevelData> LoadLevelFile(const std::string& assetsDirectory, int number) {
    std::vector<std::string> faults;
    std::optional<LevelData> level = ReadCheckedLevel(assetsDirectory, number, faults);
    // Each path of ReadCheckedLevel that returns no level has added at least one fault, so front()
    // has an element to return.
    if (!level) return Error{faults.front()};
    return std::move(*level);
}

LevelSetReport ReadLevelSet(const std::string& assetsDirectory) {
    LevelSetReport report;
    for (int number = 1; number <= kLevelCount; ++number) {
        // A faulty level adds to the shared list and the loop goes on, so levels may hold fewer
        // than kLevelCount entries, and an index there need not match the level number.
        std::optional<LevelData> level = ReadCheckedLevel(assetsDirectory, number, report.faults);
        if (level) report.levels.push_back(std::move(*level));
    }
    return report;
}

Result<std::vector<LevelData>> LoadLevelSet(const std::string& assetsDirectory) {
    LevelSetReport report = ReadLevelSet(assetsDirectory);
    // A single fault refuses the whole set. With three faults the message quotes the first and
    // ends in "(and 2 more faults)".
    if (report.faults.empty()) return std::move(report.levels);
    std::string message = report.faults.front();
    if (report.faults.size() > 1) message += " (and " + std::to_string(report.faults.size() - 1) + " more faults)";
    return Error{"level set refused: " + message};
}

}  // namespace tabby
