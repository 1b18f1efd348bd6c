// Level files come from designers' editors and from folders handed to tabby-levels: any text
// either parses or is refused with a message, and a level without faults writes back to
// text that reads as the same level.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/level_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tabby::Result<tabby::LevelData> level = tabby::ParseLevelText(text, 7);
    if (!level) {
        if (level.error().empty()) std::abort();
        return 0;
    }
    if (!tabby::FindLevelFaults(level.value()).empty()) return 0;
    tabby::Result<tabby::LevelData> again = tabby::ParseLevelText(tabby::FormatLevelText(level.value()), 7);
    if (!again || again.value().cells != level.value().cells || again.value().hint != level.value().hint) std::abort();
    return 0;
}
