#pragma once
// Gift levels and the gift meter of the win panel: how far the pack's solved count has come
// toward the next gift, as a percentage text.

#include <array>
#include <optional>
#include <string>

namespace tabby {

// Within every pack. The gaps are 8, 8, 8, 8, 6, 8.
inline constexpr std::array<int, 7> kGiftLevels{6, 14, 22, 30, 38, 44, 52};

bool IsGiftLevel(int numberInPack);

// The way to the next gift for a solved count: levels done since the last gift, of the levels
// between the two gifts ("2 / 6"); nothing from the last gift on, when all are opened.
struct GiftSteps {
    int done = 0;
    int of = 1;
};
std::optional<GiftSteps> GiftMeterSteps(int solvedCount);
inline constexpr int kLongestGiftGap = 8;

// The share of the way to the next gift for a solved count; nothing from the last gift on
// (the meter then shows its last percentage again).
std::optional<float> GiftMeterFraction(int solvedCount);

// The fraction as a percentage with one decimal (halves go to the even neighbour).
float GiftMeterPercent(float fraction);

// "16.7%", "50%": the shortest decimal form followed by "%".
std::string PercentText(float percent);

}  // namespace tabby
