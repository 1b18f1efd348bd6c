// The text authoring aid changes only the texts in its font, inactive ones included.
#include "flow/FixFont.h"

#include <gtest/gtest.h>

#include "host/runtime.h"
#include "host/ui_graphics.h"

namespace tabby {
namespace {

class FixFontTest : public ::testing::Test {
protected:
    // Puts three texts below the object that carries the aid: one in its font, one in its font
    // under an inactive parent, and one in another font that has to stay as it is.
    FixFontTest() {
        GameObject* root = runtime.CreateObject("Screen");
        fix = root->AddComponent<FixFont>();
        fix->font = "Rounded";
        fix->change = 1.5f;
        fix->color = {1, 0, 0, 1};
        mine = Add(root, "Rounded", 33, "a  b\t\n c");
        GameObject* hidden = runtime.CreateObject("Hidden", root->transform());
        hidden->SetActive(false);
        hiddenMine = Add(hidden, "Rounded", 10, "x");
        // The double space is there for FixSpace to leave alone.
        other = Add(root, "Plain", 40, "p  q");
    }
    Text* Add(GameObject* parent, const char* font, int size, const char* words) {
        Text* text = runtime.CreateObject("Text", parent->transform())->AddComponent<Text>();
        text->font = font;
        text->fontSize = size;
        text->text = words;
        return text;
    }
    Runtime runtime;
    FixFont* fix = nullptr;
    Text* mine = nullptr;
    Text* hiddenMine = nullptr;
    Text* other = nullptr;
};

TEST_F(FixFontTest, SizeIsScaledAndTruncated) {
    fix->FixSize();
    // 33 * 1.5 is 49.5, cut to 49 where rounding would give 50; 10 * 1.5 is exactly 15.
    EXPECT_EQ(mine->fontSize, 49);
    EXPECT_EQ(hiddenMine->fontSize, 15);
    EXPECT_EQ(other->fontSize, 40);
    // Scaling alone must leave the default colour, although the aid has red set.
    EXPECT_EQ(mine->color, Color{});
}

TEST_F(FixFontTest, SizeAndColourTogether) {
    fix->FixSizeAndColor();
    EXPECT_EQ(mine->fontSize, 49);
    EXPECT_EQ(mine->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(other->color, Color{});
}

TEST_F(FixFontTest, ColourAlone) {
    fix->FixColor();
    EXPECT_EQ(hiddenMine->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(mine->fontSize, 33);
}

TEST_F(FixFontTest, RunsOfWhiteSpaceBecomeOneSpace) {
    fix->FixSpace();
    // The run of tab, line break and space after the b shrinks to a single space, just as the two
    // plain spaces do.
    EXPECT_EQ(mine->text, "a b c");
    EXPECT_EQ(other->text, "p  q");
    // Runs at either end shrink too but are not trimmed away.
    EXPECT_EQ(CollapseWhiteSpace("  lead and trail  "), " lead and trail ");
}

}  // namespace
}  // namespace tabby
