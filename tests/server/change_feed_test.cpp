// The announcements server processes send each other: every kind of change reads back
// as itself, and a text that is not one is ignored rather than half read.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/postgres/change_feed.h"

namespace tabby::server::postgres {
namespace {

// Turns PeerChange values into text with Payload and back with ParsePayload, then feeds the parser
// texts it must refuse. SomeHash supplies the same token hash to both tests, with varied bytes so
// that a lost or swapped one shows.
TokenHash SomeHash() {
    TokenHash hash{};
    // The cast keeps the low eight bits: i = 7 gives 264, stored as 8. As 37 is odd, the first 256
    // positions all get different bytes.
    for (size_t i = 0; i < hash.size(); ++i) hash[i] = static_cast<uint8_t>(i * 37 + 5);  // 0x05, 0x2a, ... 0xff
    return hash;
}

TEST(ChangeFeedPayload, EveryKindOfChangeReadsBackAsItself) {
    // The negative value and the numbers beyond 32 bits would expose a parser that drops the sign
    // or narrows.
    const std::vector<PeerChange> changes = {
        {.kind = PeerChange::Kind::kStatistic, .statistic = {3, 41, -250, 9000000001}},
        {.kind = PeerChange::Kind::kUserData, .player = 77},
        {.kind = PeerChange::Kind::kProfile},
        {.kind = PeerChange::Kind::kSessionEnded, .token_hash = SomeHash()},
        {.kind = PeerChange::Kind::kSessionsRevoked, .player = 12},
        {.kind = PeerChange::Kind::kPlayerDeleted, .player = 1234567890123},
    };
    for (const PeerChange& change : changes) {
        std::string text = Payload(change);
        std::optional<PeerChange> read = ParsePayload(text);
        // Stops here on a failed parse, because the lines below dereference the optional.
        ASSERT_TRUE(read) << text;
        // Every field is compared for every kind, so fields a kind does not carry must come back
        // at their defaults.
        EXPECT_EQ(read->kind, change.kind) << text;
        EXPECT_EQ(read->player, change.player) << text;
        EXPECT_EQ(read->token_hash, change.token_hash) << text;
        EXPECT_EQ(read->statistic.statistic, change.statistic.statistic) << text;
        EXPECT_EQ(read->statistic.player, change.statistic.player) << text;
        EXPECT_EQ(read->statistic.value, change.statistic.value) << text;
        EXPECT_EQ(read->statistic.reached_seq, change.statistic.reached_seq) << text;
    }
    // The text itself is what processes of different builds exchange.
    EXPECT_EQ(Payload({.kind = PeerChange::Kind::kUserData, .player = 77}), "u 77");
    // The four numbers appear in the order of the initializer, separated by single spaces.
    EXPECT_EQ(Payload({.kind = PeerChange::Kind::kStatistic, .statistic = {3, 41, -250, 9}}), "s 3 41 -250 9");
}

TEST(ChangeFeedPayload, AnythingElseIsIgnored) {
    // Drops the leading "e " and keeps just the hex digits, for building damaged variants below.
    std::string hash = Payload({.kind = PeerChange::Kind::kSessionEnded, .token_hash = SomeHash()}).substr(2);
    // The "s" texts carry three and five numbers, one either side of the four it needs.
    const char* const kTexts[] = {"", "x 1", "s 1 2 3", "s 1 2 3 4 5", "u", "u seven", "u 7 8", "p 1", "r", "d 1 2",
                                  "e", "e 0a"};
    for (const char* text : kTexts) EXPECT_FALSE(ParsePayload(text)) << '"' << text << '"';
    EXPECT_TRUE(ParsePayload("e " + hash));
    EXPECT_FALSE(ParsePayload("e " + hash.substr(1))) << "one digit short";
    EXPECT_FALSE(ParsePayload("e " + hash + "0")) << "one digit long";
    // 62 + 2 keeps the length at 64, so only the digits themselves can cause the refusal.
    EXPECT_FALSE(ParsePayload("e " + hash.substr(0, 62) + "zz")) << "not hex";
}

}  // namespace
}  // namespace tabby::server::postgres
