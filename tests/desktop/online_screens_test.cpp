// The online panels as the desktop build draws them, against the game's own backend: what a
// player looks for on each (the caret in an empty field, the masked password, the medals of
// the top three, the messages and the typed code).

#include "host/text_field.h"
#include "online/LeaderboardPanel.h"
#include "online/MyLeaderboardEntry.h"
#include "platform/online/online_platform.h"
#include "server/service.h"
#include "server/sqlite/sqlite_storage.h"
#include "tests/desktop/game_screens_fixture.h"

#include <fstream>

namespace tabby {
namespace {

// Seeds a server database through the service's own request handler, lets the game start its
// online platform on the same directory, then opens the panels and measures what is drawn. The
// seeding has to finish first, and the device id written to disk ties the game's player to the
// seeded mail. Answers take an unknown number of frames, so the tests wait for a panel or row to
// appear, run one more frame and only then capture. These three colours are the medals expected
// for places one to three.
constexpr Rgb kGold{0xFF, 0xCC, 0x40};
constexpr Rgb kSilver{0xC7, 0xCC, 0xDB};
constexpr Rgb kBronze{0xDB, 0x8F, 0x52};
constexpr const char* kOperatorKey = "online-screens-test-operator-key";

class OnlineScreens : public GameScreens {
protected:
    void ProvideMoreServices() override {
        SeedBoard();
        OnlineOptions options;
        // The same directory SeedBoard wrote to, so the game finds the seeded database and device
        // id there.
        options.dataDir = dir_.string();
        auto started = OnlinePlatform::Start(runtime_, options);
        ASSERT_TRUE(started.ok()) << started.error();
        online_ = std::move(started).value();
    }
    void TearDown() override {
        // online_ is still empty if Start failed, since the ASSERT returns before the move.
        // Otherwise it is stopped before the base class takes down what it runs on.
        if (online_) online_->Stop();
        GameScreens::TearDown();
    }
    // Before the game opens the database: three players on the star board, a message for
    // this device's player and a gift code.
    void SeedBoard() {
        server::sqlite::SqliteOptions storage;
        storage.path = (dir_ / "server.sqlite").string();
        server::ServiceOptions options;
        options.operator_key = kOperatorKey;
        // The service owns the storage and is local, so the database is released when seeding
        // ends.
        server::Service service(std::make_unique<server::sqlite::SqliteStorage>(storage), options);
        // Logs a device in and cuts the player id and session token out of the reply's text. The
        // offsets 12 and 16 are the lengths of the key with its quotes and colon, so this relies
        // on JSON without spaces and on values of 16 and 64 characters.
        const auto login = [&service](const std::string& device) {
            const server::Response r = service.Handle(
                {"POST", "/v1/login/device", "", R"({"title_id":"tabby","device_id":")" + device + "\"}", ""});
            return std::pair{r.body.substr(r.body.find("player_id\":\"") + 12, 16),
                             r.body.substr(r.body.find("session_token\":\"") + 16, 64)};
        };
        // The players get 90, 70 and 50 stars, so the places are distinct and follow the order of
        // the devices.
        int stars = 90;
        for (const char* device : {"p1", "p2", "p3"}) {
            service.Handle({"POST", "/v1/statistics/update", "Bearer " + login(device).second,
                            R"({"name":"Default","value":)" + std::to_string(stars) + "}", ""});
            stars -= 20;
        }
        const std::string device(32, 'a');
        // The game signs in with this id, so the mail put below for login(device) is the mail its
        // player sees.
        std::ofstream(dir_ / "device_id") << device << "\n";
        const std::string admin = std::string("Bearer ") + kOperatorKey;
        service.Handle({"POST", "/v1/admin/mail/put", admin,
                        R"({"player_id":")" + login(device).first + R"(","data":{"m1":"coins:50|Welcome back"}})", ""});
        service.Handle({"POST", "/v1/admin/title-data/set", admin, R"({"data":{"HELLO":"coins:10"}})", ""});
    }
    // Runs up to 600 frames until the condition holds. It is asked again at the end, so success in
    // the last frame still counts; the condition may therefore run twice for one frame and must
    // not change anything.
    bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 600 && !done(); ++i) player_->Frames(1);
        return done();
    }

    // Goes before the runtime: a test leaves no question of the sign-in panel open.
    std::unique_ptr<OnlinePlatform> online_;
};

TEST_F(OnlineScreens, AnEmptyFieldShowsABlinkingCaretAndAPasswordOnlyStars) {
    Tap("BtnCloud", 0.5);
    Tap("BtnSave", 0);
    ASSERT_TRUE(WaitFor([&] { return Shown("SignInPanel"); }));
    player_->Frames(1);
    Capture();
    EXPECT_GT(TextInk("NameField/Value"), 0.002) << "the caret is drawn in the focused field";
    player_->Seconds(0.5);
    Capture();
    // Exactly 0 is possible only because the field is empty: half a second later the caret is off
    // and nothing else may be drawn there.
    EXPECT_EQ(TextInk("NameField/Value"), 0) << "and blinks";
    // Pale ink: the placeholder's ink at 40 % over the field's white.
    EXPECT_GT(ShareNearInElement("PasswordField/Placeholder", {178, 173, 183}, 0, 30), 0.01)
        << "an empty field says, in pale ink, what goes in it";

    // The name is typed without a tap, so the panel must have given NameField the keyboard on
    // opening. The quotes keep the space in the password.
    auto script = ParseScript("type amy\ntap PasswordField\ntype \"my secret\"\nwait 0.6\n");
    ASSERT_TRUE(script.ok());
    ASSERT_TRUE(player_->Run(script.value()).ok());
    Capture();
    EXPECT_GT(TextInk("NameField/Value"), 0.02) << "the name is written";
    EXPECT_FALSE(Find("NameField")->GetComponent<TextField>()->placeholder->activeSelf());
    // Nine stars for the nine characters of "my secret", the space included.
    EXPECT_EQ(Find("PasswordField/Value")->GetComponent<Text>()->text, "*********");
    EXPECT_GT(TextInk("PasswordField/Value"), 0.01) << "the stars are drawn";
    // Closes the panel, so that its question is answered before teardown.
    Tap("BtnCancel", 0.2);
}

TEST_F(OnlineScreens, TheLeaderboardsTopThreeWearGoldSilverAndBronze) {
    Tap("BtnLeaderboard", 0);
    auto* board = Find("LeaderboardPanel")->GetComponent<LeaderboardPanel>();
    // Waits for the third row, because the loop below reads all three.
    ASSERT_TRUE(WaitFor([&] { return board->rows[2]->gameObject()->activeSelf(); }));
    player_->Frames(1);
    Capture();
    const Rgb medals[] = {kGold, kSilver, kBronze};
    for (int i = 0; i < 3; ++i) {
        const std::string row = "LeaderboardPanel/Frame/Row" + std::to_string(i);
        EXPECT_GT(ShareNearInElement(row + "/PositionBox", medals[i], 0.25f, 30), 0.5) << "place " << i + 1;
        EXPECT_GT(TextInk(row + "/Score"), 0.02) << "its stars are written";
    }
    // Guards the tolerance: if it were so wide that silver passed for gold, the checks in the loop
    // would prove little.
    EXPECT_LT(ShareNearInElement("LeaderboardPanel/Frame/Row1/PositionBox", kGold, 0.25f, 30), 0.05);
}

TEST_F(OnlineScreens, TheInboxShowsItsMessageAndTheGiftPanelTheTypedCode) {
    Tap("BtnInbox", 0);
    ASSERT_TRUE(WaitFor([&] { return Shown("Mail0"); }));
    player_->Frames(1);
    Capture();
    EXPECT_GT(TextInk("Mail0/Text"), 0.02) << "the message's words";
    EXPECT_GT(TextInk("Mail0/Coins"), 0.02) << "and the coins it brings";
    EXPECT_GT(ShareNearInElement("Mail0/Icon", kCoral, 0.2f), 0.3) << "an envelope on the row";

    Tap("BtnGiftCode", 0.2);
    // There is no tap on the field, so the gift panel has to give it the keyboard itself;
    // otherwise the run would fail.
    auto script = ParseScript("type HELLO\nwait 0.6\n");  // the caret off: only the code is drawn
    ASSERT_TRUE(script.ok());
    ASSERT_TRUE(player_->Run(script.value()).ok());
    Capture();
    EXPECT_GT(TextInk("CodeField/Value"), 0.03) << "the typed code is written in the field";
    EXPECT_GT(ShareNearInElement("BtnRedeem", kCoral, 0.15f), 0.4) << "the redeem button";
}

}  // namespace
}  // namespace tabby
