#pragma once
// Level numbers 1..240 across four packs of 60; the number within a pack is 1..60.

#include <string_view>

namespace tabby {

inline constexpr int kPackCount = 4;
inline constexpr int kLevelsPerPack = 60;
inline constexpr int kLevelCount = kPackCount * kLevelsPerPack;

// Pack 1..4 of level n (1..240).
constexpr int PackOfLevel(int level) { return (level - 1) / kLevelsPerPack + 1; }
// Number 1..60 of level n within its pack.
constexpr int NumberInPack(int level) { return level - kLevelsPerPack * (PackOfLevel(level) - 1); }
// Level number of the j-th level (1..60) of pack k (1..4).
constexpr int LevelNumber(int pack, int numberInPack) { return kLevelsPerPack * (pack - 1) + numberInPack; }
constexpr bool IsLevelNumber(int level) { return level >= 1 && level <= kLevelCount; }

// "Exercise", "Beginner", "Advanced", "Master" for packs 1..4; empty outside.
std::string_view PackName(int pack);

}  // namespace tabby
