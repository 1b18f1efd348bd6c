// The online panels as a player uses them, against the game's own backend: the sign-in
// that a cloud save asks for, a restore on a second device, the leaderboard, gift codes and
// the inbox, whose coins are granted once even when the game dies before the deletion.

#include <algorithm>

#include "host/text_field.h"
#include "host/ui_graphics.h"
#include "online/GiftCodePanel.h"
#include "online/InboxPanel.h"
#include "online/LeaderboardPanel.h"
#include "online/MyKilnManager.h"
#include "online/MyLeaderboardEntry.h"
#include "online/SignInPanel.h"
#include "platform/storage/sqlite_settings_store.h"
#include "tests/screens/online_fixture.h"

namespace tabby::testing {
namespace {

// Null both when no object has that name and when the object lacks a T. The pointer belongs to the
// current play scene, so it has to be looked up again after the scene is reloaded.
template <class T>
T* PanelOf(const GameScenario& game, std::string_view name) {
    GameObject* object = game.Find(name);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// A phone with 420 coins and 7 levels of the first pack solved saves them through the panels,
// making the backup account "amy" on the way.
void SaveToNewAccount(const PanelBackend& backend) {
    // An ASSERT that fails in this helper returns from the helper alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE. The game is destroyed on return, which frees the in-process
    // database for the next one.
    OnlineGame phone(backend);
    // The coins live under "Hint". 420 differs from the 300 of a new game, so a restore that
    // changed nothing would show.
    phone.game.store.SetInt("Hint", 420);
    phone.game.store.SetInt("LevelN1", 7);
    phone.game.Tap("BtnCloud");
    phone.game.Tap("BtnSave");
    ASSERT_TRUE(phone.WaitFor([&] { return phone.game.Shown("SignInPanel"); }));
    phone.Type("amy");
    phone.game.Tap("PasswordField");
    phone.Type("a long secret");
    phone.game.Tap("BtnCreate");
    ASSERT_TRUE(phone.WaitFor([&] { return phone.ToastShown("Saved data success!"); }));
}

TEST_P(OnlinePanelsTest, ASaveAsksForTheAccountAndCancelIsOnlyALoginError) {
    OnlineGame phone(Backend());
    GameScenario& g = phone.game;
    g.Tap("BtnCloud");
    ASSERT_TRUE(g.Shown("CloudPanel"));
    g.Tap("BtnSave");
    ASSERT_TRUE(phone.WaitFor([&] { return g.Shown("SignInPanel"); }));
    auto* signIn = PanelOf<SignInPanel>(g, "SignInPanel");
    ASSERT_NE(signIn, nullptr);
    EXPECT_TRUE(signIn->nameField->focused()) << "the name is typed first";

    phone.Type("amy");
    g.Tap("PasswordField");
    phone.Type("short");
    g.Tap("BtnCreate");
    // No wait is needed: the password is refused in the tap itself, as "short" has 5 characters of
    // the 8 required.
    EXPECT_TRUE(g.Shown("SignInPanel")) << "a too short password is not sent";
    EXPECT_EQ(signIn->messageText->text, "Use at least 8 characters for the password.");
    EXPECT_EQ(signIn->passwordField->textComponent->text.find("short"), std::string::npos) << "the password shows masked";

    g.Back();
    EXPECT_FALSE(g.Shown("SignInPanel"));
    ASSERT_TRUE(phone.WaitFor([&] { return phone.ToastShown("Login Error!"); }));
    // Half a second more gives a second toast time to appear; comparing the whole list then shows
    // that the cancel raised one error and nothing else.
    phone.game.Seconds(0.5);
    EXPECT_EQ(phone.toasts.shown, (std::vector<std::string>{"Login Error!"}));
    EXPECT_TRUE(g.Shown("CloudPanel")) << "the back key closed only the sign-in panel";

    // The panel is hidden on cancel, not destroyed, so signIn is still valid and shows what was
    // kept: the name but not the password. The sign-in that follows therefore types the password
    // alone.
    g.Tap("BtnSave");
    ASSERT_TRUE(phone.WaitFor([&] { return g.Shown("SignInPanel"); }));
    EXPECT_EQ(signIn->nameField->text(), "amy");
    EXPECT_EQ(signIn->passwordField->text(), "") << "a password is never kept";
    g.Tap("PasswordField");
    phone.Type("a long secret");
    g.Tap("BtnCreate");
    ASSERT_TRUE(phone.WaitFor([&] { return phone.ToastShown("Saved data success!"); }));
    EXPECT_FALSE(g.Shown("SignInPanel"));
    g.Back();
    EXPECT_FALSE(g.Shown("CloudPanel"));
}

TEST_P(OnlinePanelsTest, ASecondDeviceSignedInToTheAccountGetsTheProgressBack) {
    ASSERT_NO_FATAL_FAILURE(SaveToNewAccount(Backend()));
    UseDevice(kTablet);
    OnlineGame tablet(Backend());
    GameScenario& g = tablet.game;
    ASSERT_EQ(g.Coins(), 300);
    struct Attempt {
        const char* password;
        const char* toast;
        bool byReturn;  // Return in the password field signs in
    };
    // The refused sign-in comes first, while the tablet still has its own 300 coins, so a change
    // would be noticed. The two attempts also cover both ways to submit: Return, then the button.
    for (const Attempt& a :
         {Attempt{"wrong secret", "Login Error!", true}, Attempt{"a long secret", "Loaded data success!", false}}) {
        tablet.toasts.shown.clear();
        if (!g.Shown("CloudPanel")) g.Tap("BtnCloud");
        g.Tap("BtnRestore");
        ASSERT_TRUE(tablet.WaitFor([&] { return g.Shown("SignInPanel"); })) << a.password;
        PanelOf<SignInPanel>(g, "SignInPanel")->nameField->SetText("amy");
        g.Tap("PasswordField");
        tablet.Type(a.password);
        tablet.Submit("BtnSignIn", a.byReturn);
        ASSERT_TRUE(tablet.WaitFor([&] { return tablet.ToastShown(a.toast); })) << a.password;
        if (std::string(a.toast) == "Login Error!") {
            EXPECT_EQ(g.Coins(), 300) << "a refused password changes nothing";
        }
    }
    ASSERT_TRUE(tablet.WaitFor([&] { return g.Shown("StartScreen") && !g.Shown("CloudPanel"); }))
        << "the play scene was rebuilt from the restored progress";
    EXPECT_EQ(g.Coins(), 420);
    EXPECT_EQ(g.store.GetInt("LevelN1"), 7);
}

TEST_P(OnlinePanelsTest, ARestoreSurvivesAKillRightAfterItSaysLoaded) {
    ASSERT_NO_FATAL_FAILURE(SaveToNewAccount(Backend()));
    UseDevice(kTablet);
    const std::string storePath = (dir_ / "settings.sqlite").string();
    // A child process lets the game die by SIGKILL while the test lives on to look at the file.
    // The store is opened inside the child, since an SQLite connection must not be carried across
    // a fork.
    const int status = InChildProcess([&] {
        auto disk = SqliteSettingsStore::Open(storePath);
        // A step that fails returns, InChildProcess ends the child with exit code 1, and the
        // parent's WIFSIGNALED check then fails with status 256, the exit code times 256.
        if (!disk) return;
        OnlineGame tablet(Backend(), *disk.value());
        GameScenario& g = tablet.game;
        g.Tap("BtnCloud");
        g.Tap("BtnRestore");
        if (!tablet.WaitFor([&] { return g.Shown("SignInPanel"); })) return;
        PanelOf<SignInPanel>(g, "SignInPanel")->nameField->SetText("amy");
        g.Tap("PasswordField");
        tablet.Type("a long secret");
        g.Tap("BtnSignIn");
        if (!tablet.WaitFor([&] { return tablet.ToastShown("Loaded data success!"); })) return;
        // WaitFor tests its condition right after a frame, so no further frame runs between the
        // toast and the kill: the restored values must already be in the file by then.
        KillThisProcess();
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended with status " << status;
    auto disk = SqliteSettingsStore::Open(storePath);
    ASSERT_TRUE(disk) << disk.error();
    EXPECT_EQ(disk.value()->GetInt("Hint"), 420);
    EXPECT_EQ(disk.value()->GetInt("LevelN1"), 7);
}

TEST_P(OnlinePanelsTest, TheLeaderboardShowsTheTopInOrderAndThePlayersOwnRow) {
    {
        // The block ends the operator before the game opens the same in-process database. Scores
        // go in unsorted, 96, 172, 41 and then 12, so the order on the board has to come from the
        // ranking.
        Operator op(Backend());
        const struct {
            const char* device;
            const char* name;
            int stars;
        } others[] = {{"a1", "Biscuit", 96}, {"a2", "Mochi", 172}, {"a3", "Pepper", 41}};
        for (const auto& o : others) {
            const Operator::Player p = op.Device(o.device);
            op.Name(p, o.name);
            op.Stars(p, o.stars);
        }
        // The phone's account gets no display name here; its row reads "You" below. With 12 stars
        // it ranks last of four.
        op.Stars(op.Device(kPhone), 12);
    }
    OnlineGame phone(Backend());
    GameScenario& g = phone.game;
    g.Tap("BtnLeaderboard");
    EXPECT_TRUE(std::any_of(g.outside.begin(), g.outside.end(),
                            [](const std::string& e) { return e.ends_with("_LeaderBroad"); }))
        << "the button keeps its analytics event";
    auto* board = PanelOf<LeaderboardPanel>(g, "LeaderboardPanel");
    ASSERT_NE(board, nullptr);
    // Rows are filled when the backend answers, after the panel is open. The fourth table row and
    // the separate own row are both awaited because the checks below read both.
    ASSERT_TRUE(phone.WaitFor([&] { return board->ownRow->gameObject()->activeSelf() && board->rows[3]->gameObject()->activeSelf(); }));

    struct Row {
        const char* name;
        const char* position;
        const char* stars;
        Color box;
    };
    // The medal colours are fields of an entry, the plain colour one of the board: places 1 to 3
    // take golden, silver and bronze, place 4 the board's boxColor.
    const MyLeaderboardEntry& first = *board->rows[0];
    const Row want[] = {{"Mochi", "1", "172", first.golden},
                        {"Biscuit", "2", "96", first.silver},
                        {"Pepper", "3", "41", first.bronze},
                        {"You", "4", "12", board->boxColor}};
    for (std::size_t i = 0; i < std::size(want); ++i) {
        const MyLeaderboardEntry& row = *board->rows[i];
        EXPECT_EQ(row.userNameText->text, want[i].name) << i;
        EXPECT_EQ(row.userPositionText->text, want[i].position) << i;
        EXPECT_EQ(row.userScoreText->text, want[i].stars) << i;
        EXPECT_TRUE(SameColor(row.userPositionBox->color, want[i].box)) << i;
    }
    EXPECT_FALSE(board->rows[4]->gameObject()->activeSelf()) << "only four players have a score";
    EXPECT_EQ(board->ownRow->userPositionText->text, "4");
    EXPECT_EQ(board->ownRow->userScoreText->text, "12");
    EXPECT_TRUE(SameColor(board->ownRow->userPositionBox->color, board->boxColor));

    g.Back();
    EXPECT_FALSE(g.Shown("LeaderboardPanel"));
}

TEST_P(OnlinePanelsTest, AGiftCodeIsTypedAndGrantsItsCoinsOnce) {
    {
        Operator op(Backend());
        op.GiftCode("WELCOME", "coins:100");
        op.GiftCode("PAWS", "A paw print for you");
    }
    OnlineGame phone(Backend());
    GameScenario& g = phone.game;
    g.Tap("BtnInbox");
    g.Tap("BtnGiftCode");
    auto* gift = PanelOf<GiftCodePanel>(g, "GiftCodePanel");
    ASSERT_TRUE(g.Shown("GiftCodePanel"));
    ASSERT_TRUE(gift->codeField->focused());

    struct Attempt {
        const char* code;
        const char* message;
        int coins;
        bool byReturn = false;  // Return in the field redeems
    };
    // Each row builds on the one before: the coins go from 300 to 400 at the first WELCOME and
    // stay there, since the same code is refused the second time and the value of PAWS does not
    // have the "coins:N" form.
    const Attempt attempts[] = {
        {"", "Type a code first.", 300},
        {"welcome", "This code cannot be used.", 300},  // codes are matched exactly
        {"WELCOME", "You got 100 coins!", 400, true},
        {"WELCOME", "This code cannot be used.", 400},  // used once
        {"PAWS", "A paw print for you", 400},           // any other value is shown
    };
    for (const Attempt& a : attempts) {
        if (!gift->codeField->focused()) g.Tap("CodeField");
        // size() counts bytes, which equals the characters to erase because the codes are plain
        // ASCII. On the first pass it is 0 and nothing is erased.
        phone.Erase(static_cast<int>(gift->codeField->text().size()));
        phone.Type(a.code);
        phone.Submit("BtnRedeem", a.byReturn);
        ASSERT_TRUE(phone.WaitFor([&] { return !gift->redeeming(); })) << a.code;
        EXPECT_EQ(gift->messageText->text, a.message) << a.code;
        EXPECT_EQ(g.Coins(), a.coins) << a.code;
    }
    g.Back();
    EXPECT_FALSE(g.Shown("GiftCodePanel"));
    EXPECT_TRUE(g.Shown("InboxPanel")) << "the back key closes the panel on top";
}

TEST_P(OnlinePanelsTest, OpeningAMessageGrantsItsCoinsAndDeletesItOnBothSides) {
    std::string me;
    {
        Operator op(Backend());
        me = op.Device(kPhone).id;
        op.Mail(me, "m1", "coins:50|Sorry for the downtime!");
        op.Mail(me, "m2", "coins:200|Happy holidays");
        op.Mail(me, "m3", "New levels are coming soon");
    }
    {
        OnlineGame phone(Backend());
        GameScenario& g = phone.game;
        g.Tap("BtnInbox");
        auto* inbox = PanelOf<InboxPanel>(g, "InboxPanel");
        ASSERT_TRUE(phone.WaitFor([&] { return inbox->shownIds().size() == 3; }));
        EXPECT_EQ(inbox->rows[0].text->text, "Sorry for the downtime!");
        EXPECT_EQ(inbox->rows[0].coins->text, "+50");
        EXPECT_EQ(inbox->rows[2].text->text, "New levels are coming soon");
        EXPECT_EQ(inbox->rows[2].coins->text, "");

        // Rows are numbered from 0, so Mail1 is m2: 300 + 200 = 500, with the 50 of m1 left
        // unclaimed. The coins and the list are checked without a wait because the tap changes
        // them before the backend has confirmed the deletion.
        g.Tap("Mail1");
        EXPECT_EQ(g.Coins(), 500);
        EXPECT_EQ(inbox->messageText->text, "Happy holidays\nYou got 200 coins!");
        EXPECT_EQ(inbox->shownIds(), (std::vector<std::string>{"m1", "m3"}));
        // listMail loses the id once the deletion went through; leaving the block earlier could
        // end the game with the request still out.
        ASSERT_TRUE(phone.WaitFor([] { return !MyKilnManager::Instance->listMail->contains("m2"); }));
        // Opened again later: the manager's mailbox, without a new load.
        g.Back();
        g.Tap("BtnInbox");
        ASSERT_TRUE(phone.WaitFor([&] { return inbox->shownIds().size() == 2; }));
        EXPECT_EQ(g.Coins(), 500);
    }
    Operator op(Backend());
    const auto left = op.Mailbox(op.Device(kPhone));
    EXPECT_EQ(left.size(), 2u);
    EXPECT_FALSE(left.contains("m2"));
}

TEST_P(OnlinePanelsTest, ADeletionThatNeverArrivedDoesNotGrantAgain) {
    {
        Operator op(Backend());
        op.Mail(op.Device(kPhone).id, "m1", "coins:75|Thanks for playing");
    }
    MemorySettingsStore survived;
    {
        OnlineGame phone(Backend());
        GameScenario& g = phone.game;
        g.Tap("BtnInbox");
        auto* inbox = PanelOf<InboxPanel>(g, "InboxPanel");
        ASSERT_TRUE(phone.WaitFor([&] { return inbox->shownIds().size() == 1; }));
        // The order matters: stopped earlier, the mail would not have loaded; stopped later, the
        // deletion could have gone out.
        phone.online->Stop();  // the deletion never reaches the backend
        const int flushes = g.store.flushCount();
        // 300 + 75 = 375, and the flush count must rise within this one tap; a crash after it
        // could otherwise lose the coins or the record of the grant.
        g.Tap("Mail0");
        EXPECT_EQ(g.Coins(), 375);
        EXPECT_GT(g.store.flushCount(), flushes) << "the grant is on disk before the deletion is sent";
        CopyStore(g.store, survived);
    }
    {
        // The backend still has m1, but the carried store lists it as granted. The tap then shows
        // the text without a "You got" line, adds nothing, and sends the deletion again.
        OnlineGame again(Backend(), &survived);
        GameScenario& g = again.game;
        g.Tap("BtnInbox");
        auto* inbox = PanelOf<InboxPanel>(g, "InboxPanel");
        ASSERT_TRUE(again.WaitFor([&] { return inbox->shownIds().size() == 1; })) << "the message is still there";
        g.Tap("Mail0");
        EXPECT_EQ(g.Coins(), 375) << "not granted a second time";
        EXPECT_EQ(inbox->messageText->text, "Thanks for playing");
        ASSERT_TRUE(again.WaitFor([] { return MyKilnManager::Instance->listMail->empty(); }));
        // Deleted on the backend at last; the granted list keeps its id.
        g.ReloadPlayScene();
        g.Tap("BtnInbox");
        // The reload made a new panel, so the comma expression looks it up on each poll before
        // reading it; the old pointer must not be used.
        ASSERT_TRUE(again.WaitFor([&] { return inbox = PanelOf<InboxPanel>(g, "InboxPanel"), inbox->messageText->text == "No messages."; }));
        // The id stays listed though the message is gone, and stands there once though the message
        // was opened twice.
        EXPECT_EQ(g.store.GetString(InboxPanel::kGrantedKey), R"(["m1"])");
    }
}

TEST_P(OnlinePanelsTest, AMailboxReadFromBeforeTheDeletionDoesNotGrantTheMessageAgain) {
    {
        Operator op(Backend());
        op.Mail(op.Device(kPhone).id, "m1", "coins:75|Thanks for playing");
    }
    OnlineGame phone(Backend());
    GameScenario& g = phone.game;
    g.Tap("BtnInbox");
    auto* inbox = PanelOf<InboxPanel>(g, "InboxPanel");
    ASSERT_TRUE(phone.WaitFor([&] { return inbox->shownIds().size() == 1; }));
    g.Tap("Mail0");
    // The id is recorded at this first grant and has to outlast the deletion: if it were dropped
    // with the message, the late read below would lead to 375 + 75 = 450.
    ASSERT_EQ(g.Coins(), 375);
    ASSERT_TRUE(phone.WaitFor([] { return MyKilnManager::Instance->listMail->empty(); }));
    // Looked at again once the deletion is done: nothing there.
    g.Back();
    g.Tap("BtnInbox");
    ASSERT_TRUE(phone.WaitFor([&] { return inbox->messageText->text == "No messages."; }));
    // Then a read sent before the deletion answers late (two logins raced at the start, each
    // loading the mailbox): the manager's mailbox holds the message again.
    MyKilnManager::Instance->listMail = TextMap{{"m1", "coins:75|Thanks for playing"}};
    g.Back();
    g.Tap("BtnInbox");
    ASSERT_TRUE(phone.WaitFor([&] { return inbox->shownIds().size() == 1; }));
    g.Tap("Mail0");
    EXPECT_EQ(g.Coins(), 375) << "granted a second time";
    EXPECT_EQ(inbox->messageText->text, "Thanks for playing");
}

TEST_P(OnlinePanelsTest, AGameKilledByTheSystemBetweenTheGrantAndTheDeletionDoesNotGrantAgain) {
    {
        Operator op(Backend());
        op.Mail(op.Device(kPhone).id, "m1", "coins:75|Thanks for playing");
    }
    const std::string storePath = (dir_ / "settings.sqlite").string();
    const int status = InChildProcess([&] {
        auto disk = SqliteSettingsStore::Open(storePath);
        if (!disk) return;
        OnlineGame phone(Backend(), *disk.value());
        phone.game.Tap("BtnInbox");
        auto* inbox = PanelOf<InboxPanel>(phone.game, "InboxPanel");
        if (!phone.WaitFor([&] { return inbox->shownIds().size() == 1; })) return;
        phone.online->Stop();  // the deletion never reaches the backend
        phone.game.Tap("Mail0");
        // This read goes through the connection that wrote the value, so it shows that the grant
        // happened; the parent's check with a new connection shows that it reached the file.
        if (disk.value()->GetInt("Hint") != 375) return;
        KillThisProcess();
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended with status " << status;

    {
        Operator op(Backend());
        // Confirms the setup: were m1 gone from the backend, the second game would have nothing to
        // grant twice and the test would prove nothing.
        EXPECT_TRUE(op.Mailbox(op.Device(kPhone)).contains("m1")) << "the deletion was not sent";
    }
    auto disk = SqliteSettingsStore::Open(storePath);
    ASSERT_TRUE(disk) << disk.error();
    SettingsStore& store = *disk.value();
    EXPECT_EQ(store.GetInt("Hint"), 375) << "the coins were on disk before the kill";
    OnlineGame again(Backend(), store);
    GameScenario& g = again.game;
    g.Tap("BtnInbox");
    auto* inbox = PanelOf<InboxPanel>(g, "InboxPanel");
    ASSERT_TRUE(again.WaitFor([&] { return inbox->shownIds().size() == 1; })) << "the message is still there";
    g.Tap("Mail0");
    EXPECT_EQ(store.GetInt("Hint"), 375) << "granted a second time";
    EXPECT_EQ(inbox->messageText->text, "Thanks for playing");
    ASSERT_TRUE(again.WaitFor([] { return MyKilnManager::Instance->listMail->empty(); }));
}

// Every TEST_P above runs twice, once per transport; TransportName supplies the suffix for the
// test names.
INSTANTIATE_TEST_SUITE_P(Transports, OnlinePanelsTest, ::testing::Values(TransportKind::Embedded, TransportKind::Http),
                         TransportName);

}  // namespace
}  // namespace tabby::testing
