#pragma once
// Scripts that play the game without a person: one command per line; a word starting with
// '#' starts a comment.
//
//     wait 1.5                     run frames for 1.5 seconds
//     frames 10                    run 10 frames
//     tap PlayButton               press and release on an object
//     drag Level/#0 Level/#1 ...   press on the first target, slide through the others, release
//     back                         press the back key
//     type "Amy Lee"               type text into the field that has the keyboard
//     screenshot shots/menu.png    save the next frame as a PNG file
//
// A target is an object path (names from a root down, "#3" for a child by index; the first
// name may be any object's, active ones first; "double quotes" around a path with blanks), or
// a point: world:x,y or canvas:x,y.

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace tabby {

struct ScriptCommand {
    enum class Kind { Wait, Frames, Tap, Drag, Back, Type, Screenshot };
    Kind kind = Kind::Frames;
    double number = 0;               // wait: seconds; frames: count
    std::vector<std::string> words;  // tap / drag: targets; type: the text; screenshot: the file
    int line = 0;
};

using Script = std::vector<ScriptCommand>;

// Every fault is reported with its line number; nothing runs from a script with a fault.
Result<Script> ParseScript(std::string_view text);
Result<Script> LoadScript(const std::string& path);

}  // namespace tabby
