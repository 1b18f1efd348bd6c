// What a gift code's value or a mailbox message grants: only exactly "coins:N" (and
// "coins:N|text") with a sensible N; anything else is text to show.

#include <gtest/gtest.h>

#include "online/coin_grant.h"

namespace tabby {
namespace {

TEST(CoinGrant, OnlyTheExactFormGrants) {
    struct Case {
        const char* value;
        std::optional<int> coins;
    };
    const Case cases[] = {
        {"coins:100", 100},
        {"coins:1", 1},
        {"coins:1000000", 1000000},
        {"coins:1000001", std::nullopt},   // more than one grant may give
        {"coins:99999999999", std::nullopt},  // would overflow
        {"coins:0", std::nullopt},
        {"coins:-5", std::nullopt},
        {"coins:+5", std::nullopt},
        {"coins: 5", std::nullopt},
        {"coins:5 ", std::nullopt},
        {"coins:", std::nullopt},
        {"Coins:5", std::nullopt},
        {"coins:5x", std::nullopt},
        {"gems:5", std::nullopt},
        {"A paw print for you", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseCoinGrant(c.value), c.coins) << c.value;
}

TEST(CoinGrant, MailReadsAsItsTextAndGrantsItsCoins) {
    struct Case {
        const char* content;
        int coins;
        const char* text;
    };
    const Case cases[] = {
        {"coins:50|Sorry for the downtime!", 50, "Sorry for the downtime!"},
        {"coins:50|a|b", 50, "a|b"},  // only the first bar divides
        {"coins:50|", 50, ""},
        {"coins:75", 75, "75 coins"},
        {"coins:-1|Nice try", 0, "coins:-1|Nice try"},
        {"New levels are coming soon", 0, "New levels are coming soon"},
        {"|coins:5", 0, "|coins:5"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        const MailContent got = ParseMailContent(c.content);
        EXPECT_EQ(got.coins, c.coins) << c.content;
        EXPECT_EQ(got.text, c.text) << c.content;
    }
}

}  // namespace
}  // namespace tabby
