// The text field: focus by tap, typed text and erases, limits in code points, the mask, the
// caret's blink, one field with the keyboard at a time, and copies.

#include <gtest/gtest.h>

#include "host/button.h"
#include "host/runtime.h"
#include "host/text_field.h"
#include "host/ui_graphics.h"
#include "host/ui_rect.h"
#include "platform/headless/headless_platform.h"

namespace tabby::test {
namespace {

// Seconds per frame. The platform runs on it and the blink test divides by it, so changing it here
// keeps both in step.
constexpr double kFrame = 0.02;

class TextFieldTest : public ::testing::Test {
protected:
    // The platform holds on to the runtime, so runtime is declared first: members are built in
    // declaration order and destroyed in reverse. The 540 x 960 screen is half the 1080 x 1920
    // canvas each way.
    TextFieldTest() : platform(runtime, HeadlessOptions{kFrame, {540, 960}}) {
        canvas = runtime.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }

    // A field at a canvas anchor point, as the scene builds one: an image that takes the tap,
    // a button that gives it the keyboard, a Text child and a placeholder child.
    TextField* Field(const char* name, Vec2 anchor, GameObject* parent = nullptr) {
        GameObject* o = runtime.CreateObject(name, (parent != nullptr ? parent : canvas)->transform());
        o->AddComponent<UiRect>()->SetFixed(anchor, {400, 100});
        o->AddComponent<Image>();
        TextField* field = o->AddComponent<TextField>();
        GameObject* value = runtime.CreateObject("Value", o->transform());
        value->AddComponent<UiRect>()->SetStretch();
        field->textComponent = value->AddComponent<Text>();
        // The Text is stretched over the whole field, so it is taken out of the ray cast and a tap
        // lands on the field's own Image.
        field->textComponent->raycastTarget = false;
        field->placeholder = runtime.CreateObject("Placeholder", o->transform());
        o->AddComponent<Button>()->onClick().AddListener([field] { field->Focus(); });
        return field;
    }
    void TapAt(Vec2 anchor) {
        // The anchor is a fraction of the canvas: {0.5, 0.6} becomes canvas point (540, 1152),
        // then a screen point. The frame run next delivers the tap.
        platform.Tap(platform.CanvasToScreen({anchor.x * 1080, anchor.y * 1920}));
        platform.RunFrames(1);
    }
    void Type(std::string_view text) {
        runtime.input().QueueText(text);
        platform.RunFrames(1);
    }
    static std::string Shown(const TextField* f) { return f->textComponent->text; }

    Runtime runtime;
    HeadlessPlatform platform;
    GameObject* canvas = nullptr;
};

TEST_F(TextFieldTest, ATapGivesTheKeyboardAndTypedTextArrivesWithTheCaret) {
    TextField* field = Field("Name", {0.5f, 0.5f});
    platform.RunFrames(1);
    EXPECT_TRUE(field->placeholder->activeSelf());
    Type("lost");  // nothing has the keyboard: the text goes nowhere
    EXPECT_EQ(field->text(), "");

    TapAt({0.5f, 0.5f});
    EXPECT_TRUE(field->focused());
    EXPECT_EQ(runtime.input().textFocus(), field);
    EXPECT_FALSE(field->placeholder->activeSelf());
    Type("Tom");
    EXPECT_EQ(field->text(), "Tom");
    EXPECT_EQ(Shown(field), "Tom|");

    int submits = 0;
    // Reading the focus inside the callback fixes the order: the field lets go of the keyboard,
    // then submits. The counter is needed as well, because the inner check would pass unseen if
    // the callback never ran.
    field->onSubmit = [&submits, field] {
        EXPECT_FALSE(field->focused()) << "the keyboard is given back first";
        ++submits;
    };
    platform.PressKey(KeyCode::Return);
    platform.RunFrames(1);
    EXPECT_EQ(submits, 1);
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(runtime.input().textFocus(), nullptr);
    EXPECT_EQ(Shown(field), "Tom");
    Type("x");
    EXPECT_EQ(field->text(), "Tom");
    platform.PressKey(KeyCode::Return);
    platform.RunFrames(1);
    EXPECT_EQ(submits, 1) << "Return submits only the field that has the keyboard";
}

// One row of the edit table. A maxLength of 0 means no limit, and text and shown differ only when
// the mask is on.
struct EditCase {
    const char* name;
    int maxLength;
    bool hide;
    const char* start;
    const char* typed;  // '\b' erases
    const char* text;
    const char* shown;  // without the caret
};

class TextFieldEdits : public TextFieldTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(TextFieldEdits, EditTheValueByCodePoints) {
    const EditCase& c = GetParam();
    TextField* field = Field("Field", {0.5f, 0.5f});
    field->maxLength = c.maxLength;
    field->hideCharacters = c.hide;
    // The limit is already in place when the start text goes in, so "abcdef" under a limit of 2 is
    // held as "ab".
    field->SetText(c.start);
    field->Focus();
    // Splits typed at each '\b' and queues the parts in order: "c\bd" gives "c", an erase, then
    // "d". A leading '\b' queues an empty run first, and a string that ends in '\b' leaves
    // nothing, which ends the loop.
    for (std::string_view typed = c.typed; !typed.empty();) {
        const auto erase = typed.find('\b');
        runtime.input().QueueText(typed.substr(0, erase));
        if (erase == std::string_view::npos) break;
        runtime.input().QueueErase();
        typed.remove_prefix(erase + 1);
    }
    // All edits of a row are handled in one frame, so text and erases must be applied in the order
    // they were queued.
    platform.RunFrames(1);
    EXPECT_EQ(field->text(), c.text);
    // Blurring removes the caret, so the display can be compared whatever the blink is doing.
    field->Blur();
    EXPECT_EQ(Shown(field), c.shown);
}

// With "ab" full at a limit of 2, "c" is refused, the erase takes "b" and "d" fits, giving "ad".
// Four two-byte letters under a limit of 3 keep three, or six bytes. In the malformed row the "("
// is dropped along with the broken lead byte.
const EditCase kEdits[] = {
    {"AppendsInOrder", 0, false, "", "ab", "ab", "ab"},
    {"EraseTakesTheLastCharacter", 0, false, "abc", "\b\bz", "az", "az"},
    {"EraseOnEmptyDoesNothing", 0, false, "", "\b\bq", "q", "q"},
    {"EraseTakesAWholeAccentedLetter", 0, false, "caf\xC3\xA9", "\b", "caf", "caf"},
    {"EraseTakesAWholeEmoji", 0, false, "a\xF0\x9F\x90\xB1", "\b", "a", "a"},
    {"LimitCountsCodePointsNotBytes", 3, false, "", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9",
     "\xC3\xA9\xC3\xA9\xC3\xA9"},
    {"LimitKeepsTheFirstTyped", 4, false, "ab", "cdef", "abcd", "abcd"},
    {"ErasingMakesRoomAgain", 2, false, "ab", "c\bd", "ad", "ad"},
    {"MalformedUtf8IsDropped", 0, false, "ok", "\xC3(", "ok", "ok"},
    {"ControlCharactersAreDropped", 0, false, "", "a\tb\nc", "abc", "abc"},
    {"MaskShowsOneStarPerCodePoint", 0, true, "", "p\xC3\xA4ss", "p\xC3\xA4ss", "****"},
    {"StartTextIsCutToTheLimit", 2, false, "abcdef", "", "ab", "ab"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextFieldEdits, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextFieldTest, TheCaretBlinksAndShowsAtOnceAfterAnEdit) {
    TextField* field = Field("Field", {0.5f, 0.5f});
    field->SetText("ab");
    field->Focus();
    // Frames in half a blink; the cast drops any fraction of a frame. Three such steps after the
    // first frame turn the caret off, on and off again.
    const int half = static_cast<int>(TextField::kCaretHalfPeriod / kFrame);
    platform.RunFrames(1);
    EXPECT_EQ(Shown(field), "ab|");
    platform.RunFrames(half);
    EXPECT_EQ(Shown(field), "ab");
    platform.RunFrames(half);
    EXPECT_EQ(Shown(field), "ab|");
    platform.RunFrames(half);
    EXPECT_EQ(Shown(field), "ab");
    // The caret is in its hidden half here, so seeing it one frame later shows that the edit
    // restarted the blink.
    Type("c");
    EXPECT_EQ(Shown(field), "abc|");
}

TEST_F(TextFieldTest, OneFieldHasTheKeyboardAndClosingAPanelTakesItAway) {
    GameObject* panel = runtime.CreateObject("Panel", canvas->transform());
    panel->AddComponent<UiRect>()->SetStretch();
    TextField* name = Field("Name", {0.5f, 0.6f}, panel);
    TextField* password = Field("Password", {0.5f, 0.4f}, panel);
    password->hideCharacters = true;
    platform.RunFrames(1);

    TapAt({0.5f, 0.6f});
    Type("amy");
    TapAt({0.5f, 0.4f});
    EXPECT_FALSE(name->focused());
    EXPECT_TRUE(password->focused());
    EXPECT_EQ(Shown(name), "amy");  // no caret left behind
    Type("secret12");
    EXPECT_EQ(name->text(), "amy");
    EXPECT_EQ(password->text(), "secret12");

    // No frame runs before the check, so switching the panel off must itself take the keyboard
    // from the field below it.
    panel->SetActive(false);
    EXPECT_EQ(runtime.input().textFocus(), nullptr);
    Type("more");
    EXPECT_EQ(password->text(), "secret12");
    // A hidden field cannot take the keyboard.
    password->Focus();
    EXPECT_EQ(runtime.input().textFocus(), nullptr);
}

TEST_F(TextFieldTest, DestroyingTheFocusedFieldReleasesTheKeyboard) {
    TextField* field = Field("Field", {0.5f, 0.5f});
    field->Focus();
    // The field pointer dangles from here on, so the rest of the test asks only the input.
    runtime.DestroyImmediate(field->gameObject());
    EXPECT_EQ(runtime.input().textFocus(), nullptr);
    Type("x");  // must not reach freed memory
}

TEST_F(TextFieldTest, ACopyShowsItsOwnValueInItsOwnText) {
    TextField* original = Field("Field", {0.5f, 0.5f});
    original->maxLength = 5;
    original->SetText("abc");
    GameObject* copy = runtime.Instantiate(*original->gameObject(), canvas->transform());
    TextField* twin = copy->GetComponent<TextField>();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->maxLength, 5);
    EXPECT_EQ(twin->text(), "abc");
    // The copy's textComponent must point to the copy's own child; if it still pointed to the
    // original's, editing the twin would change what the original shows.
    EXPECT_EQ(twin->textComponent->gameObject()->transform()->parent(), copy->transform());
    twin->SetText("xyz");
    EXPECT_EQ(Shown(twin), "xyz");
    EXPECT_EQ(Shown(original), "abc");
}

}  // namespace
}  // namespace tabby::test
