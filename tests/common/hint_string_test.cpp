#include "common/hint_string.h"

#include <gtest/gtest.h>

namespace tabby {
namespace {

TEST(HintString, ParsesEntriesAndIgnoresTheTail) {
    struct Case {
        const char* text;
        std::vector<int> entries;
    };
    const Case cases[] = {
        {"0-1-3-2-", {0, 1, 3, 2}},
        {"0-1-3-2", {0, 1, 3}},  // text after the last dash forms no entry
        {"", {}},
        {"12-7-", {12, 7}},
        {" 4 -+5-", {4, 5}},  // blanks and a plus sign pass the decimal parse
    };
    for (const auto& c : cases) {
        auto parsed = ParseHintString(c.text);
        ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error();
        EXPECT_EQ(parsed.value(), c.entries) << c.text;
    }
}

TEST(HintString, RefusesEntriesThatAreNotNumbers) {
    for (const char* text : {"0-x-", "0--1-", "-", "0-1a-", "0-99999999999-"}) {
        EXPECT_FALSE(ParseHintString(text).ok()) << text;
    }
}

TEST(HintString, FormatsEveryEntryWithATrailingDash) {
    EXPECT_EQ(FormatHintString({0, 1, 3, 2}), "0-1-3-2-");
    EXPECT_EQ(FormatHintString({}), "");
}

}  // namespace
}  // namespace tabby
