// Reading play scripts: the commands a test or a person writes, and the faults reported.

#include <gtest/gtest.h>

#include "platform/sdl/script.h"

namespace tabby {
namespace {

using Kind = ScriptCommand::Kind;

TEST(Script, ReadsEveryCommandWithItsLine) {
    auto script = ParseScript(
        "# start the game\n"
        "wait 1.5\n"
        "\n"
        "tap PlayButton   # the big one\n"
        "drag Level/#0 \"Level/Cell 1\" world:0,-1.5\n"
        "back\n"
        "type \"Amy Lee\"\n"
        "frames 12\n"
        "screenshot out/menu.png\n");
    ASSERT_TRUE(script.ok()) << script.error();
    const Script& s = script.value();
    // Fatal on a mismatch, because the checks below index up to s[6].
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(s[0].number, 1.5);
    EXPECT_EQ(s[0].line, 2);
    EXPECT_EQ(s[1].kind, Kind::Tap);
    EXPECT_EQ(s[1].words, (std::vector<std::string>{"PlayButton"}));
    EXPECT_EQ(s[1].line, 4);
    EXPECT_EQ(s[2].kind, Kind::Drag);
    // Quotes keep a space inside one word and are dropped from it. The # in Level/#0 is part of
    // the word, unlike the one after PlayButton, which starts a comment.
    EXPECT_EQ(s[2].words, (std::vector<std::string>{"Level/#0", "Level/Cell 1", "world:0,-1.5"}));
    EXPECT_EQ(s[3].kind, Kind::Back);
    EXPECT_EQ(s[4].kind, Kind::Type);
    EXPECT_EQ(s[4].words, (std::vector<std::string>{"Amy Lee"}));
    EXPECT_EQ(s[5].kind, Kind::Frames);
    EXPECT_DOUBLE_EQ(s[5].number, 12);
    EXPECT_EQ(s[6].kind, Kind::Screenshot);
    EXPECT_EQ(s[6].words, (std::vector<std::string>{"out/menu.png"}));
}

TEST(Script, ReportsFaultsWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1\njump 3\n", "script line 2: unknown command \"jump\""},
        {"wait\n", "script line 1: wait needs seconds"},
        {"wait soon\n", "script line 1: wait needs seconds"},
        {"wait -1\n", "script line 1: wait needs seconds"},
        {"wait 100000\n", "script line 1: wait needs seconds"},
        {"frames 2.5\n", "script line 1: frames needs a whole count"},
        {"tap\n", "script line 1: tap needs one target"},
        {"tap A B\n", "script line 1: tap needs one target"},
        {"\n\ndrag A\n", "script line 3: drag needs at least two targets"},
        {"back now\n", "script line 1: back takes nothing"},
        {"type\n", "script line 1: type needs one text"},
        {"type Amy Lee\n", "script line 1: type needs one text"},
        {"type \"\"\n", "script line 1: type needs one text"},
        {"screenshot\n", "script line 1: screenshot needs one file name"},
        {"wait 1\ntap \"Cell 3\n", "script line 2: a quote is not closed"},
    };
    for (const Case& c : cases) {
        auto script = ParseScript(c.text);
        ASSERT_FALSE(script.ok()) << c.text;
        // rfind with position 0 matches only at the start, so the error must begin with the
        // message but may go on after it.
        EXPECT_EQ(script.error().rfind(c.message, 0), 0u) << "got: " << script.error();
    }
}

TEST(Script, MissingFileIsAnError) {
    auto script = LoadScript("/nonexistent/tabby/script.txt");
    ASSERT_FALSE(script.ok());
    // The error has to name the path, so whoever runs a script can tell which file was not found.
    EXPECT_NE(script.error().find("/nonexistent/tabby/script.txt"), std::string::npos);
}

}  // namespace
}  // namespace tabby
