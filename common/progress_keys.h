#pragma once
// The settings-store keys that hold the player's progress, with their defaults.

#include <array>
#include <string_view>

namespace tabby::ProgressKeys {

inline constexpr std::string_view kRatting = "Ratting";
inline constexpr std::string_view kTopStar = "TopStar";
inline constexpr std::string_view kHint = "Hint";  // the coin counter
inline constexpr std::array<std::string_view, 4> kLevelN{"LevelN1", "LevelN2", "LevelN3", "LevelN4"};
inline constexpr std::array<std::string_view, 4> kGiftN{"GiftN1", "GiftN2", "GiftN3", "GiftN4"};

inline constexpr int kDefaultCoins = 300;

struct KeyDefault {
    std::string_view key;
    int value;
};

// Every progress key in the order start-up writes missing defaults.
inline constexpr std::array<KeyDefault, 11> kDefaults{{
    {kRatting, 0},
    {kTopStar, 0},
    {kHint, kDefaultCoins},
    {kGiftN[0], 0},
    {kGiftN[1], 0},
    {kGiftN[2], 0},
    {kGiftN[3], 0},
    {kLevelN[0], 0},
    {kLevelN[1], 0},
    {kLevelN[2], 0},
    {kLevelN[3], 0},
}};

// "LevelN<k>" / "GiftN<k>" for pack k = 1..4.
constexpr std::string_view SolvedCountKey(int pack) { return kLevelN[static_cast<size_t>(pack - 1)]; }
constexpr std::string_view GiftKey(int pack) { return kGiftN[static_cast<size_t>(pack - 1)]; }

}  // namespace tabby::ProgressKeys
