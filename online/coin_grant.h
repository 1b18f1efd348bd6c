#pragma once
// What the game's team can grant through a gift code's value or a mailbox message: the
// values "coins:N" and "coins:N|text". Both come from the backend, so anything that is not
// exactly that form (a sign, blanks, a count of zero or too large) grants nothing.

#include <optional>
#include <string>
#include <string_view>

namespace tabby {

// The most coins one code or one message may grant.
inline constexpr int kMostGrantedCoins = 1000000;

// N of "coins:N", or nothing.
std::optional<int> ParseCoinGrant(std::string_view value);

struct MailContent {
    int coins = 0;     // 0 when the message grants nothing
    std::string text;  // what the player reads
};

// "coins:N|text" grants N and reads as text; "coins:N" reads as "N coins"; anything else
// grants nothing and reads as it is.
MailContent ParseMailContent(std::string_view content);

}  // namespace tabby
