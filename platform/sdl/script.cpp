/*
 * Turns script text into a list of checked commands, or into an error naming the first bad line.
 * LoadScript reads a file and passes its text to ParseScript, which goes line by line: Words
 * splits the line, the first word picks the command, and the rest are checked for it and stored.
 * The player relies on these checks when it reads a command's words without testing them again.
 */
#include "platform/sdl/script.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace tabby {
namespace {

// Words split at blanks; "double quotes" hold a word with blanks in it (a name like "Cell 3").
// False for a quote left open.
bool Words(std::string_view line, std::vector<std::string>& words) {
    std::istringstream in{std::string(line)};
    // Blanks are skipped before the end is tested, so trailing ones do not add an empty word.
    for (std::string w; in >> std::ws && !in.eof();) {
        if (in.peek() == '"') {
            in.get();
            // Reaching the end of the line means the closing quote was never met. An empty pair of
            // quotes is fine here and gives an empty word.
            if (!std::getline(in, w, '"') || in.eof()) return false;  // no closing quote
        } else {
            in >> w;
        }
        words.push_back(w);
    }
    return true;
}

// The whole word has to be used up: "1.5" passes, while "1.5s" stops at the "s" and fails.
bool ParseNumber(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Longest a script may wait or run in one command: a typo should not hang a test run.
constexpr double kLongestWait = 600;
constexpr double kMostFrames = 100000;

}  // namespace

Result<Script> ParseScript(std::string_view text) {
    Script script;
    int lineNumber = 0;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (const auto hash = line.find('#'); hash != std::string::npos && (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t')) {
            line.erase(hash);
        }
        const auto fail = [&](const std::string& why) {
            return Error{"script line " + std::to_string(lineNumber) + ": " + why};
        };
        std::vector<std::string> words;
        if (!Words(line, words)) return fail("a quote is not closed");
        // Blank and comment-only lines give no command but have been counted, so reported numbers
        // match the file.
        if (words.empty()) continue;
        const std::string verb = words.front();
        words.erase(words.begin());
        ScriptCommand c;
        c.line = lineNumber;
        if (verb == "wait" || verb == "frames") {
            const bool wait = verb == "wait";
            // The word count is tested first, so words[0] exists. For frames, 2.5 is refused
            // because it differs from its whole part, 2.
            if (words.size() != 1 || !ParseNumber(words[0], c.number) || c.number < 0 ||
                c.number > (wait ? kLongestWait : kMostFrames) || (!wait && c.number != static_cast<long>(c.number))) {
                return fail(verb + (wait ? " needs seconds between 0 and 600" : " needs a whole count between 0 and 100000"));
            }
            c.kind = wait ? ScriptCommand::Kind::Wait : ScriptCommand::Kind::Frames;
        } else if (verb == "tap") {
            if (words.size() != 1) return fail("tap needs one target");
            c.kind = ScriptCommand::Kind::Tap;
        } else if (verb == "drag") {
            if (words.size() < 2) return fail("drag needs at least two targets");
            c.kind = ScriptCommand::Kind::Drag;
        } else if (verb == "back") {
            if (!words.empty()) return fail("back takes nothing");
            c.kind = ScriptCommand::Kind::Back;
        } else if (verb == "type") {
            // An empty text is refused, as typing it would send nothing.
            if (words.size() != 1 || words[0].empty()) return fail("type needs one text (in quotes if it has blanks)");
            c.kind = ScriptCommand::Kind::Type;
        } else if (verb == "screenshot") {
            if (words.size() != 1) return fail("screenshot needs one file name");
            c.kind = ScriptCommand::Kind::Screenshot;
        } else {
            return fail("unknown command \"" + verb + "\"");
        }
        // Only the arguments are left here, the verb having been erased above.
        c.words = std::move(words);
        script.push_back(std::move(c));
    }
    return script;
}

Result<Script> LoadScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) return Error{"cannot open the script " + path};
    std::ostringstream text;
    text << in.rdbuf();
    auto script = ParseScript(text.str());
    if (!script) return Error{path + ": " + script.error()};
    return script;
}

}  // namespace tabby
