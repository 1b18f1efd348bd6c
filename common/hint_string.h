#pragma once
// Hint strings: the child indexes of one solution path, start cell first, each followed by "-".
// Example: a 2 x 2 square solved right, down, left is "0-1-3-2-".

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace tabby {

// Reads every entry; characters after the last "-" form no entry. An entry that the
// decimal integer parse refuses fails the whole string.
Result<std::vector<int>> ParseHintString(std::string_view text);

std::string FormatHintString(const std::vector<int>& cells);

// Parses one decimal integer the way the game's readers do: optional surrounding blanks
// and sign, digits only, and within the range of int.
Result<int> ParseDecimalInt(std::string_view text);

}  // namespace tabby
