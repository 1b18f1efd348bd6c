#pragma once

namespace tabby::MyConstants {

// The statistic that holds each player's star total.
inline constexpr const char* LeaderboardName = "Default";

}  // namespace tabby::MyConstants
