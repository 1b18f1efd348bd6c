// Mouse, touch and keys through SDL events into the game: colliders entered in crossing
// order, the back key, quitting, button taps; through the letterbox of any window shape.

#include "host/box_collider.h"
#include "host/button.h"
#include "host/text_field.h"
#include "host/ui_graphics.h"
#include "platform/sdl/script_player.h"
#include "tests/desktop/desktop_fixture.h"

namespace tabby::test {
namespace {

// Feeds SDL events into the desktop platform, by ScriptPlayer or by SDL_PushEvent, runs frames and
// checks what reached the game. Cells record their index in a vector held by the test, so its
// contents show both which colliders were entered and in what order. The row tests repeat the same
// strokes in three window shapes, which takes the coordinates through the letterbox and back.
// Other tests count back keys, letter keys and clicks through small components or listeners, and
// check how script targets are found. Where a window is needed, StartPlatform comes before the
// camera and the objects.
class EnterRecorder : public Component {
public:
    EnterRecorder(std::vector<int>* entered, int index) : entered_(entered), index_(index) {}

protected:
    void OnPointerEnter() override { entered_->push_back(index_); }

private:
    std::vector<int>* entered_;
    int index_;
};

// Places a cell on the line y = 0. The recorder keeps the address of `entered`, so the vector has
// to outlive any event that can still reach the cell.
void AddRecordingCell(Runtime& runtime, std::vector<int>& entered, int index, float x) {
    GameObject* cell = runtime.CreateObject("Cell" + std::to_string(index));
    cell->transform()->SetPosition({x, 0, 0});
    cell->AddComponent<BoxCollider>();
    cell->AddComponent<EnterRecorder>(&entered, index);
}

// Adds 1 for each update in which the back key reads as down, so a single press reported over two
// frames would show as 2.
class BackCounter : public UpdatingComponent {
public:
    int backs = 0;

protected:
    void OnUpdate() override { backs += runtime().input().backKeyDown(); }
};

// The name becomes part of the generated test's name, so it may hold only letters, digits and
// underscores.
struct WindowCase {
    const char* name;
    int width, height;
};

// The window's size comes from the test parameter, so the platform is started in BuildRow, which
// each test has to call first.
class ColliderRow : public DesktopTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    // Five 1 x 1 cells side by side at x = -2 .. 2.
    void BuildRow() {
        StartPlatform(GetParam().width, GetParam().height);
        AddCamera(5);
        // Index 0 lands at x = -2 and index 4 at x = 2, so a stroke to the right records rising
        // numbers.
        for (int i = 0; i < 5; ++i) AddRecordingCell(runtime_, entered_, i, static_cast<float>(i - 2));
        Frames(1);
    }
    Vec2 Screen(float worldX) const { return runtime_.mapping().WorldToScreen({worldX, 0}); }
    // A finger event at a screen pixel, as SDL reports it: a share of the window.
    void PushFinger(Uint32 type, Vec2 screen, SDL_FingerID id = 1) {
        const Letterbox& box = platform_->letterbox();
        const Vec2 w = box.ScreenToWindow(screen);
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        // SDL gives finger positions as 0 to 1 over the whole window, bars included. In the 500 x
        // 480 window the screen is 270 wide with 115 at its left, so screen x 135 is window x 250
        // and is sent as 0.5.
        e.tfinger.x = w.x / box.windowPoints.x;
        e.tfinger.y = w.y / box.windowPoints.y;
        SDL_PushEvent(&e);
        // One frame per event, so that down, motion and up are handled one after the other and not
        // in one batch.
        Frames(1);
    }
    std::vector<int> entered_;
};

TEST_P(ColliderRow, FastMouseDragEntersEveryCellInCrossingOrder) {
    BuildRow();
    ScriptPlayer player(*platform_);
    player.Drag({Screen(-2), Screen(2)});  // one jump across the whole row
    EXPECT_EQ(entered_, (std::vector<int>{0, 1, 2, 3, 4}));
    // Without this the second stroke's cells would be appended to those of the first.
    entered_.clear();
    // Starts in cell 4, bends in cell 2 and ends in cell 0. Cell 2 belongs to both segments but
    // must be recorded once, and cells 3 and 1 are only crossed.
    player.Drag({Screen(1.9f), Screen(0.2f), Screen(-2.1f)});
    EXPECT_EQ(entered_, (std::vector<int>{4, 3, 2, 1, 0}));
}

TEST_P(ColliderRow, TouchActsAsTheFinger) {
    BuildRow();
    // The press itself enters cell 1, and the move to x = 1 crosses cell 2 on its way to cell 3.
    // Were finger 7 followed, cell 4 would be recorded as well.
    PushFinger(SDL_FINGERDOWN, Screen(-1));
    PushFinger(SDL_FINGERMOTION, Screen(1));
    PushFinger(SDL_FINGERMOTION, Screen(2), 7);  // a second finger is ignored
    PushFinger(SDL_FINGERUP, Screen(1));
    EXPECT_EQ(entered_, (std::vector<int>{1, 2, 3}));
}

// The first window is exactly 9:16. The second leaves bars of 115 at the left and right, the third
// bars of 110 above and below.
INSTANTIATE_TEST_SUITE_P(Windows, ColliderRow,
                         ::testing::Values(WindowCase{"Portrait", 270, 480}, WindowCase{"Wide", 500, 480},
                                           WindowCase{"Tall", 270, 700}),
                         [](const auto& info) { return std::string(info.param.name); });

class InputTest : public DesktopTest {};

TEST_F(InputTest, ResizingTheWindowRefitsTheScreenAndTheFingerFollows) {
    StartPlatform(270, 480);
    AddCamera(5);
    std::vector<int> entered;
    for (int i = 0; i < 3; ++i) AddRecordingCell(runtime_, entered, i, static_cast<float>(i - 1));
    SDL_SetWindowSize(platform_->window(), 540, 600);
    // The new size is taken up while a frame runs, so the letterbox and the mapping are read only
    // after it.
    Frames(1);
    const Letterbox& box = platform_->letterbox();
    EXPECT_FLOAT_EQ(box.height, 600);
    EXPECT_FLOAT_EQ(box.width, 338);  // 600 * 9 / 16, rounded
    // Half of what the screen leaves free: (540 - 338) / 2.
    EXPECT_FLOAT_EQ(box.x, 101);
    EXPECT_EQ(runtime_.screenSize(), (Vec2{338, 600}));
    ScriptPlayer(*platform_).Drag({runtime_.mapping().WorldToScreen({-1, 0}), runtime_.mapping().WorldToScreen({1, 0})});
    EXPECT_EQ(entered, (std::vector<int>{0, 1, 2}));
}

TEST_F(InputTest, MouseEventsThatAreNotTheFingerEnterNothing) {
    StartPlatform();
    AddCamera(5);
    std::vector<int> entered;
    AddRecordingCell(runtime_, entered, 0, 0);
    // Builds a mouse event at a world x on the cell's line. SDL_Event is a union, so only the
    // member that belongs to the type may be filled in.
    const auto event = [this](Uint32 type, float worldX, Uint32 which) {
        const Vec2 p = runtime_.mapping().WorldToScreen({worldX, 0});
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = static_cast<Sint32>(p.x);
            e.motion.y = static_cast<Sint32>(p.y);
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(p.x);
            e.button.y = static_cast<Sint32>(p.y);
        }
        return e;
    };
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
    };
    // The first case sweeps over the cell from x = -2 to 2 without a button down; the other two
    // press right on it.
    const Case cases[] = {
        {"moving without pressing", {event(SDL_MOUSEMOTION, -2, 0), event(SDL_MOUSEMOTION, 2, 0)}},
        // Touch screens report fingers a second time as a mouse; the finger events count.
        {"a press made from a touch", {event(SDL_MOUSEBUTTONDOWN, 0, SDL_TOUCH_MOUSEID)}},
        {"a right-button press", {[&] {
             SDL_Event e = event(SDL_MOUSEBUTTONDOWN, 0, 0);
             e.button.button = SDL_BUTTON_RIGHT;
             return e;
         }()}},
    };
    for (const Case& c : cases) {
        // A copy, because SDL_PushEvent takes a pointer to a non-const event and the cases are
        // const.
        for (SDL_Event e : c.events) {
            SDL_PushEvent(&e);
            Frames(1);
        }
        // `entered` is not cleared between cases, so after one failure the later cases fail too;
        // the first name reported is the one to look at.
        EXPECT_TRUE(entered.empty()) << c.name;
    }
}

TEST_F(InputTest, EscapeAndTheDeviceBackKeyAreTheBackKey) {
    StartPlatform();
    auto* counter = runtime_.CreateObject("Back")->AddComponent<BackCounter>();
    ScriptPlayer player(*platform_);
    struct Case {
        SDL_Scancode key;
        int backs;
    };
    for (const Case& c : {Case{SDL_SCANCODE_ESCAPE, 1}, Case{SDL_SCANCODE_AC_BACK, 1}, Case{SDL_SCANCODE_A, 0},
                          Case{SDL_SCANCODE_SPACE, 0}}) {
        // Reset for each key, so the expected numbers stand for one press and not for a running
        // total.
        counter->backs = 0;
        player.PressKey(c.key);
        EXPECT_EQ(counter->backs, c.backs) << SDL_GetScancodeName(c.key);
    }
}

TEST_F(InputTest, KeysMapToTheGamesKeyCodes) {
    struct Case {
        SDL_Scancode scancode;
        KeyCode key;
    };
    // SDL numbers its digit keys 1 to 9 and then 0, so 0 is checked apart from 1 and 9.
    // KeyCode::Count is the answer for a key the game has no code for.
    for (const Case& c : {Case{SDL_SCANCODE_A, KeyCode::A}, Case{SDL_SCANCODE_Z, KeyCode::Z}, Case{SDL_SCANCODE_0, KeyCode::Alpha0},
                          Case{SDL_SCANCODE_1, KeyCode::Alpha1}, Case{SDL_SCANCODE_9, KeyCode::Alpha9},
                          Case{SDL_SCANCODE_F12, KeyCode::F12}, Case{SDL_SCANCODE_DOWN, KeyCode::DownArrow},
                          Case{SDL_SCANCODE_AC_BACK, KeyCode::Escape}, Case{SDL_SCANCODE_CAPSLOCK, KeyCode::Count}}) {
        EXPECT_EQ(KeyForScancode(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
    }
}

TEST_F(InputTest, TheWindowsCloseButtonQuits) {
    StartPlatform();
    Frames(1);
    // Shows that the flag is not already set after an ordinary frame, so the later check can only
    // be met by the quit event.
    EXPECT_FALSE(runtime_.quitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    Frames(1);
    EXPECT_TRUE(runtime_.quitRequested());
}

TEST_F(InputTest, ScriptTapsAButtonByName) {
    StartPlatform();
    GameObject* canvas = AddCanvas();
    GameObject* play = AddUiElement(canvas, {540, 700}, {400, 160});
    play->SetName("PlayButton");
    play->AddComponent<Image>();
    int clicks = 0;
    // The listener writes to a local, so the button must not be clicked after this test's body
    // ends.
    play->AddComponent<Button>()->onClick().AddListener([&clicks] { ++clicks; });
    Frames(1);
    auto script = ParseScript("tap PlayButton\nwait 0.1\n");
    ASSERT_TRUE(script.ok()) << script.error();
    ScriptPlayer player(*platform_);
    EXPECT_TRUE(player.Run(script.value()).ok());
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, ScriptFindsChildrenByNameAndIndex) {
    StartPlatform();
    AddCamera(5);
    GameObject* level = runtime_.CreateObject("Level");
    for (int i = 0; i < 3; ++i) {
        runtime_.CreateObject("Cell", level->transform())->transform()->SetPosition({static_cast<float>(i), 1, 0});
    }
    runtime_.CreateObject("Head", level->transform())->transform()->SetPosition({-2, -2, 0});
    ScriptPlayer player(*platform_);
    const ScreenMapping m = runtime_.mapping();
    struct Case {
        const char* target;
        Vec2 world;
    };
    // An index after # counts the children from 0, so Level/#2 is the third cell, at (2, 1). A
    // world: target needs no object.
    for (const Case& c : {Case{"Level/#2", {2, 1}}, Case{"Level/Head", {-2, -2}}, Case{"Level/#0", {0, 1}}, Case{"world:1.5,-3", {1.5f, -3}}}) {
        auto at = player.Locate(c.target);
        ASSERT_TRUE(at.ok()) << c.target << ": " << at.error();
        EXPECT_EQ(at.value(), m.WorldToScreen(c.world)) << c.target;
    }
    // Level has four children, #0 to #3 with Head last, so #4 is just past the end. "world:1" has
    // no y.
    for (const char* missing : {"Nothing", "Level/#4", "Level/Tail", "world:1"}) {
        EXPECT_FALSE(player.Locate(missing).ok()) << missing;
    }
    // Only the parent is switched off, yet its child must no longer be found.
    level->SetActive(false);
    EXPECT_FALSE(player.Locate("Level/#0").ok()) << "an inactive object cannot be tapped";
}

// Sees the A key only when it reaches the game's own input, which tells a game key from a typed
// letter.
class KeyCounter : public UpdatingComponent {
public:
    int presses = 0;

protected:
    void OnUpdate() override { presses += runtime().input().GetKeyDown(KeyCode::A); }
};

TEST_F(InputTest, AScriptTypesIntoTheTappedFieldAndBackspaceErases) {
    StartPlatform();
    GameObject* canvas = AddCanvas();
    GameObject* box = AddUiElement(canvas, {540, 700}, {600, 160});
    box->SetName("NameField");
    box->AddComponent<Image>();
    auto* field = box->AddComponent<TextField>();
    // Leaves room for the name below by either measure: it is 22 characters long and 35 bytes.
    field->maxLength = 40;
    // The tap gives the field the keyboard through this listener; without it the script's type
    // command would be refused, as shown just below.
    box->AddComponent<Button>()->onClick().AddListener([field] { field->Focus(); });
    auto* keys = runtime_.CreateObject("Keys")->AddComponent<KeyCounter>();
    Frames(1);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "text entry is off until a field has the keyboard";

    ScriptPlayer player(*platform_);
    const auto refused = player.Type("early");
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("no text field has the keyboard"), std::string::npos);

    // Longer than one SDL text event and with two-byte letters across the split point.
    const std::string name = "Zo\xC3\xAB Lee\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 ok";
    // An SDL 2 text event carries at most 31 bytes and a closing zero. A plain cut after 31 bytes
    // would fall inside the twelfth accented e, whose two bytes are at offsets 30 and 31, so the
    // split has to respect whole letters.
    auto script = ParseScript("tap NameField\ntype \"" + name + "\"\n");
    ASSERT_TRUE(script.ok()) << script.error();
    EXPECT_TRUE(player.Run(script.value()).ok());
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_EQ(field->text(), name);

    player.PressKey(SDL_SCANCODE_BACKSPACE);
    player.PressKey(SDL_SCANCODE_BACKSPACE);
    player.PressKey(SDL_SCANCODE_BACKSPACE);
    // The three presses take away " ok", one byte each, leaving 32 of the 35 bytes.
    EXPECT_EQ(field->text(), name.substr(0, name.size() - 3));
    // A held backspace repeats.
    SDL_Event held{};
    held.type = SDL_KEYDOWN;
    held.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    // Marks the key-down as a repeat, which the field must act on just as on a fresh press.
    held.key.repeat = 1;
    SDL_PushEvent(&held);
    Frames(1);
    EXPECT_EQ(field->text(), name.substr(0, name.size() - 5));  // the erased letter is two bytes

    // While typing, a letter key is text, not a game key.
    player.PressKey(SDL_SCANCODE_A);
    EXPECT_EQ(keys->presses, 0);

    // Return gives up the focus and ends text entry, so the next A goes to the game. A count of
    // exactly 1 then also shows that the earlier A did not arrive late.
    player.PressKey(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(field->focused());
    EXPECT_FALSE(SDL_IsTextInputActive());
    player.PressKey(SDL_SCANCODE_A);
    EXPECT_EQ(keys->presses, 1);
}

}  // namespace
}  // namespace tabby::test
