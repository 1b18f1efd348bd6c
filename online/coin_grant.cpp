/*
 * Reads coin grants out of backend text: ParseMailContent tries the part before the first bar with
 * ParseCoinGrant and, if that fails, keeps the whole content as text.
 */
#include "online/coin_grant.h"

#include <charconv>

namespace tabby {

std::optional<int> ParseCoinGrant(std::string_view value) {
    constexpr std::string_view kPrefix = "coins:";
    if (!value.starts_with(kPrefix)) return std::nullopt;
    const std::string_view digits = value.substr(kPrefix.size());
    // Seven digits reach 9999999 at most, which fits an int, so from_chars cannot overflow and its
    // result needs no test.
    if (digits.empty() || digits.size() > 7 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    int coins = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), coins);
    if (coins <= 0 || coins > kMostGrantedCoins) return std::nullopt;
    return coins;
}

MailContent ParseMailContent(std::string_view content) {
    const auto bar = content.find('|');
    if (const auto coins = ParseCoinGrant(content.substr(0, bar))) {
        if (bar == std::string_view::npos) return {*coins, std::to_string(*coins) + " coins"};
        // Only the first bar splits: "coins:50|Hi|you" grants 50 and reads "Hi|you".
        return {*coins, std::string(content.substr(bar + 1))};
    }
    return {0, std::string(content)};
}

}  // namespace tabby
