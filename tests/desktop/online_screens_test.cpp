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

namespace tabby {
namespace {

constexpr Rgb kGold{0xFF, 0xCC, 0x40};
constexpr Rgb kSilver{0xC7, 0xCC, 0xDB};
constexpr Rgb kBronze{0xDB, 0x8F, 0x52};

class OnlineScreens : public GameScreens {
protected:
    void ProvideMoreServices() override {
        SeedBoard();
        OnlineOptions options;
        options.dataDir = dir_.string();
        auto started = OnlinePlatform::Start(runtime_, options);
        ASSERT_TRUE(started.ok()) << started.error();
        online_ = std::move(started).value();
    }
    void TearDown() override {
        if (online_) online_->Stop();
        GameScreens::TearDown();
    }
    // Three players on the star board, before the game opens the database.
    void SeedBoard() {
        server::sqlite::SqliteOptions storage;
        storage.path = (dir_ / "server.sqlite").string();
        server::Service service(std::make_unique<server::sqlite::SqliteStorage>(storage), server::ServiceOptions{});
        int stars = 90;
        for (const char* device : {"p1", "p2", "p3"}) {
            const server::Response login = service.Handle(
                {"POST", "/v1/login/device", "", std::string(R"({"title_id":"tabby","device_id":")") + device + "\"}", ""});
            const std::string token = login.body.substr(login.body.find("session_token\":\"") + 16, 64);
            service.Handle({"POST", "/v1/statistics/update", "Bearer " + token,
                            R"({"name":"Default","value":)" + std::to_string(stars) + "}", ""});
            stars -= 20;
        }
    }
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
    EXPECT_EQ(TextInk("NameField/Value"), 0) << "and blinks";
    // Pale ink: the placeholder's ink at 40 % over the field's white.
    EXPECT_GT(ShareNearInElement("PasswordField/Placeholder", {178, 173, 183}, 0, 30), 0.01)
        << "an empty field says, in pale ink, what goes in it";

    auto script = ParseScript("type amy\ntap PasswordField\ntype \"my secret\"\nwait 0.6\n");
    ASSERT_TRUE(script.ok());
    ASSERT_FALSE(player_->Run(script.value()).has_value());
    Capture();
    EXPECT_GT(TextInk("NameField/Value"), 0.02) << "the name is written";
    EXPECT_FALSE(Find("NameField")->GetComponent<TextField>()->placeholder->activeSelf());
    EXPECT_EQ(Find("PasswordField/Value")->GetComponent<Text>()->text, "*********");
    EXPECT_GT(TextInk("PasswordField/Value"), 0.01) << "the stars are drawn";
    Tap("BtnCancel", 0.2);
}

TEST_F(OnlineScreens, TheLeaderboardsTopThreeWearGoldSilverAndBronze) {
    Tap("BtnLeaderboard", 0);
    auto* board = Find("LeaderboardPanel")->GetComponent<LeaderboardPanel>();
    ASSERT_TRUE(WaitFor([&] { return board->rows[2]->gameObject()->activeSelf(); }));
    player_->Frames(1);
    Capture();
    const Rgb medals[] = {kGold, kSilver, kBronze};
    for (int i = 0; i < 3; ++i) {
        const std::string row = "LeaderboardPanel/Frame/Row" + std::to_string(i);
        EXPECT_GT(ShareNearInElement(row + "/PositionBox", medals[i], 0.25f, 30), 0.5) << "place " << i + 1;
        EXPECT_GT(TextInk(row + "/Score"), 0.02) << "its stars are written";
    }
    EXPECT_LT(ShareNearInElement("LeaderboardPanel/Frame/Row1/PositionBox", kGold, 0.25f, 30), 0.05);
}

}  // namespace
}  // namespace tabby
