/*
 * Looks up a pack's name by its 1-based number, checking the range before indexing the table.
 */
#include "common/level_numbering.h"

#include <array>

namespace tabby {

std::string_view PackName(int pack) {
    static constexpr std::array<std::string_view, kPackCount> names{"Exercise", "Beginner", "Advanced", "Master"};
    if (pack < 1 || pack > kPackCount) return {};
    return names[static_cast<size_t>(pack - 1)];
}

}  // namespace tabby
