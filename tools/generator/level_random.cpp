#include "tools/generator/level_random.h"

namespace tabby {

int LevelRandom::Below(int bound) {
    const auto range = static_cast<std::uint64_t>(bound);
    // Reject the top sliver of the engine's range so every value is equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    std::uint64_t draw = engine_();
    while (draw >= limit) draw = engine_();
    return static_cast<int>(draw % range);
}

}  // namespace tabby
