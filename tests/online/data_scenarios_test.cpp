// Gift codes, the mailbox and the player's data on the backend, over both transports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/string_compressor.h"
#include "host/runtime.h"
#include "online/MyKilnManager.h"
#include "tests/online/online_game.h"

namespace tabby::testing {
namespace {

// Plays whole sessions of the game's online manager against a backend and checks what the player
// gets, what is sent and what ends up stored. An OnlineGame stands for one device: a test prepares
// backend data through Admin or Call, starts the device, acts through the manager and advances
// frames with RunUntil until a callback has answered. Settle is used where the point is that
// nothing more happens. The backend belongs to the fixture, so it outlives a device created in an
// inner scope, and a later device with the same name finds the same player's data.
class DataScenario : public ::testing::TestWithParam<TransportKind> {
protected:
    static MyKilnManager& Kiln() { return *MyKilnManager::Instance; }

    // Starts the device and waits until the login's gift-code and mailbox loads are in.
    static void StartLoggedIn(OnlineGame& device) {
        device.Start();
        // A failed ASSERT_TRUE returns from this helper only, so the calling test still runs its
        // next lines.
        ASSERT_TRUE(device.RunUntil([] {
            return Kiln().isLoadedListMail && Kiln().kilnListKeyGiftCode.has_value() && Kiln().giftCodeData.has_value();
        }));
    }

    // Outcome of one gift-code call. Neither value nor failed is set until one of the two
    // callbacks runs, which is what answered() tests. The callbacks keep a reference to the
    // object, so it must live until the answer is in.
    struct Redemption {
        std::optional<std::string> value;  // set on success
        bool failed = false;
        std::int64_t frameOfCall = -1;
        std::int64_t frameOfAnswer = -1;
        bool answered() const { return value || failed; }
    };

    static void Redeem(OnlineGame& device, const std::string& code, Redemption& r) {
        // The frame is noted before the call, so an answer given inside the call would carry the
        // same number and be told apart from one that came later.
        r.frameOfCall = device.runtime().time().frameCount();
        Kiln().CheckGiftCode(
            code,
            [&device, &r](const std::string& value) {
                r.value = value;
                r.frameOfAnswer = device.runtime().time().frameCount();
            },
            [&device, &r] {
                r.failed = true;
                r.frameOfAnswer = device.runtime().time().frameCount();
            });
    }

    SharedBackend backend{GetParam()};
};

TEST_P(DataScenario, GiftCodesAreCaseSensitiveUsedOnceAndStoredInOrder) {
    OnlineGame phone(backend, "phone");
    // The code table has to be on the backend before the start, because the manager loads it as
    // part of the login.
    phone.Admin("/v1/admin/title-data/set", {{"data", {{"SPRING", "coins:100"}, {"Summer", "a summer hello"}}}});
    StartLoggedIn(phone);
    struct Case {
        const char* code;
        std::optional<std::string> value;  // nothing: refused
    };
    const Case cases[] = {
        {"spring", std::nullopt},         // another case
        {"SPRING ", std::nullopt},        // nothing is trimmed
        {"SPRING", std::string("coins:100")},
        {"SPRING", std::nullopt},         // used once
        {"AUTUMN", std::nullopt},         // not in the table
        {"Summer", std::string("a summer hello")},
    };
    // The cases build on each other: all are redeemed by the same player, so the second SPRING is
    // refused only because the one before it succeeded.
    for (const Case& c : cases) {
        Redemption r;
        Redeem(phone, c.code, r);
        EXPECT_FALSE(r.answered()) << c.code << ": answered in the frame of the call";
        ASSERT_TRUE(phone.RunUntil([&] { return r.answered(); })) << c.code;
        EXPECT_GT(r.frameOfAnswer, r.frameOfCall) << c.code;
        EXPECT_EQ(r.value, c.value) << c.code;
    }
    // The stored list, read back raw: the compressed form of the compact record, in order.
    std::optional<TextMap> raw;
    // A missing result becomes an empty map, so the wait below ends on any answer and the count
    // check reports the missing key.
    Kiln().GetUserListData(false, [&](bool, const std::optional<TextMap>& data) { raw = data.value_or(TextMap{}); });
    ASSERT_TRUE(phone.RunUntil([&] { return raw.has_value(); }));
    ASSERT_EQ(raw->count("KilnDataGiftCode"), 1u);
    // Only the two successful codes are stored, in the order of redemption; the four refused
    // attempts leave no trace.
    EXPECT_EQ(StringCompressor::DecompressString(raw->at("KilnDataGiftCode")).value(), R"({"keys":["SPRING","Summer"]})");
}

TEST_P(DataScenario, ARedemptionBeforeTheFirstLoginFailsAndALaterStartRemembersUsedCodes) {
    {
        // Started with Offline(), the device does not log in by itself, so the redemption below
        // meets a manager that has loaded neither the code table nor the used codes.
        OnlineGame phone(backend, "phone", Offline());
        phone.Admin("/v1/admin/title-data/set", {{"data", {{"ONCE", "coins:5"}}}});
        phone.Start();
        Redemption early;
        Redeem(phone, "ONCE", early);
        ASSERT_TRUE(phone.RunUntil([&] { return early.answered(); }));
        EXPECT_TRUE(early.failed);
        // The refusal is decided on the device, without a request. The Admin call above does not
        // count, as this list holds what the game itself sends.
        EXPECT_TRUE(phone.sent->paths.empty());

        Kiln().LogOnKilnDevice(nullptr, nullptr, false);
        ASSERT_TRUE(phone.RunUntil([] { return Kiln().kilnListKeyGiftCode.has_value() && Kiln().giftCodeData.has_value(); }));
        Redemption first;
        Redeem(phone, "ONCE", first);
        ASSERT_TRUE(phone.RunUntil([&] { return first.answered(); }));
        // The same code now succeeds, which shows that the early failure did not mark it as used.
        EXPECT_EQ(first.value, "coins:5");
    }
    // The first game ended with its scope, so the refusal below has to come from what was stored
    // and not from the memory of the first manager.
    OnlineGame again(backend, "phone");
    StartLoggedIn(again);
    Redemption second;
    Redeem(again, "ONCE", second);
    ASSERT_TRUE(again.RunUntil([&] { return second.answered(); }));
    EXPECT_TRUE(second.failed);
}

TEST_P(DataScenario, AnUnreadableUsedCodeListKeepsRedemptionsClosedUntilALaterLoadReadsIt) {
    struct Case {
        const char* what;
        std::string stored;     // the list on the backend
        bool readFails;         // the backend fails the read at the login
        bool laterRedeems;      // a later start's load reads the list, so the code redeems
        std::string afterwards; // what is stored then, decompressed where it can be
    };
    // Falls back to the raw text when it cannot be decompressed, so one comparison serves both the
    // damaged list and the readable one.
    auto readable = [](const std::string& raw) {
        Result<std::string> text = StringCompressor::DecompressString(raw);
        return text ? text.value() : raw;
    };
    const Case cases[] = {
        // Not in the compressed form: no later load can read it either, so it stays as it is.
        {"damaged", "damaged!", false, false, "damaged!"},
        {"read error", StringCompressor::CompressString(R"({"keys":["OLD"]})"), true, true, R"({"keys":["OLD","NEW"]})"},
    };
    for (const Case& c : cases) {
        // Both cases run on one backend, so each needs a device name, and with it a player, of its
        // own.
        const std::string device = std::string("phone-") + (c.readFails ? "fails" : "damaged");
        std::string session;
        {
            OnlineGame phone(backend, device);
            phone.Admin("/v1/admin/title-data/set", {{"data", {{"NEW", "coins:1"}}}});
            // Logging in by a direct call gives a session before the game starts, so the list can
            // be planted before the game's own login reads it.
            nlohmann::json login = phone.DeviceLogin();
            session = "Bearer " + login["session_token"].get<std::string>();
            phone.Call("/v1/user-data/set", {{"data", {{"KilnDataGiftCode", c.stored}}}}, session);
            // Only the game's own requests are made to fail: the test's direct call to the same
            // path further down still gets the stored list.
            if (c.readFails) phone.sent->failing = {"/v1/user-data/get"};
            phone.Start();
            // Until the login's read of the list has answered, one way or the other.
            ASSERT_TRUE(phone.RunUntil([&] {
                return Kiln().giftCodeData.has_value() && (phone.log().Contains("Got user data:") ||
                                                           phone.log().Contains("Got error retrieving user data:"));
            })) << c.what;
            phone.Settle();
            EXPECT_FALSE(Kiln().kilnListKeyGiftCode.has_value()) << c.what;
            Redemption r;
            Redeem(phone, "NEW", r);
            ASSERT_TRUE(phone.RunUntil([&] { return r.answered(); })) << c.what;
            // Without the list the manager cannot know whether the code was used before, so it
            // refuses even a code that is in the table.
            EXPECT_TRUE(r.failed) << c.what;
            nlohmann::json stored = phone.Call("/v1/user-data/get", nlohmann::json::object(), session);
            // Saving a fresh list at this point would wipe the record of OLD and make that code
            // redeemable again, so the stored text must be unchanged to the letter.
            EXPECT_EQ(stored["data"]["KilnDataGiftCode"]["value"], c.stored) << c.what << ": the stored list was replaced";
        }
        // The new game has no failing paths set. In the read-error case it loads OLD, redeems NEW
        // and stores both; in the damaged case the list is still unreadable and the code stays
        // refused.
        OnlineGame again(backend, device);
        again.Start();
        ASSERT_TRUE(again.RunUntil([&] { return Kiln().giftCodeData.has_value() && again.log().Contains("Got user data:"); }))
            << c.what;
        again.Settle();
        Redemption later;
        Redeem(again, "NEW", later);
        ASSERT_TRUE(again.RunUntil([&] { return later.answered(); })) << c.what;
        EXPECT_EQ(later.value.has_value(), c.laterRedeems) << c.what;
        nlohmann::json stored = again.Call("/v1/user-data/get", nlohmann::json::object(), session);
        EXPECT_EQ(readable(stored["data"]["KilnDataGiftCode"]["value"]), c.afterwards) << c.what;
    }
}

TEST_P(DataScenario, TheMailboxShowsTheOperatorsMessagesAndADeletionLeavesTheRestOnBothSides) {
    OnlineGame phone(backend, "phone");
    nlohmann::json login = phone.DeviceLogin();
    phone.Admin("/v1/admin/mail/put", {{"player_id", login["player_id"]},
                                        {"data", {{"m1", "coins:50|Sorry for the outage"},
                                                  {"m2", "coins:10|Welcome"},
                                                  {"m3", "Just saying hello"}}}});
    StartLoggedIn(phone);
    EXPECT_TRUE(phone.log().Contains("GetMail=3"));
    // Counted after the login's loads, so any growth from here on would be a request caused by
    // looking at the mail.
    size_t sentBefore = phone.sent->paths.size();
    // The login loaded it already, so neither this nor a second look sends anything.
    for (int look = 0; look < 2; ++look) {
        std::optional<TextMap> mail;
        Kiln().CheckMail([&](const std::optional<TextMap>& m) { mail = m.value_or(TextMap{}); });
        phone.Settle(5);
        ASSERT_TRUE(mail.has_value()) << look;
        EXPECT_EQ(mail->size(), 3u) << look;
        EXPECT_EQ(mail->at("m1"), "coins:50|Sorry for the outage") << look;
        EXPECT_EQ(phone.sent->paths.size(), sentBefore) << look;
    }

    Kiln().DeleteMail({"m1"});
    // The wait watches the manager's own copy; the direct call below then asks the backend, so
    // both sides are checked separately.
    ASSERT_TRUE(phone.RunUntil([] { return Kiln().listMail->size() == 2; }));
    EXPECT_EQ(Kiln().listMail->count("m1"), 0u);
    nlohmann::json server = phone.Call("/v1/publisher-data/get", nlohmann::json::object(),
                                       "Bearer " + login["session_token"].get<std::string>());
    EXPECT_EQ(server["data"].size(), 2u);
    EXPECT_FALSE(server["data"].contains("m1"));
}

TEST_P(DataScenario, UserDataComesBackCompressedFromTheListAndEmptyValuesSaySo) {
    OnlineGame phone(backend, "phone");
    StartLoggedIn(phone);
    std::optional<bool> stored;
    Kiln().UpdateUserData(false, "Nick", "Tabby the cat", [&](bool ok) { stored = ok; });
    ASSERT_TRUE(phone.RunUntil([&] { return stored.has_value(); }));
    EXPECT_TRUE(*stored);
    EXPECT_TRUE(phone.log().Contains("Successfully updated user data=Tabby the cat"));

    std::optional<TextMap> list;
    Kiln().GetUserListData(false, [&](bool ok, const std::optional<TextMap>& data) {
        EXPECT_TRUE(ok);
        list = data.value_or(TextMap{});
    });
    ASSERT_TRUE(phone.RunUntil([&] { return list.has_value(); }));
    // The list call hands out values as they are stored, still compressed, while the single read
    // of the same key further down returns the plain text.
    EXPECT_EQ(list->at("Nick"), StringCompressor::CompressString("Tabby the cat"));

    std::optional<bool> multi;
    Kiln().UpdateUserListData(false, {{"Five", 5}, {"Empty", std::string()}}, [&](bool ok) { multi = ok; });
    ASSERT_TRUE(phone.RunUntil([&] { return multi.has_value(); }));
    struct Read {
        bool ok = false;
        std::optional<std::string> text;
        bool answered = false;
    };
    // The three reads are in flight together and may answer in any order, so each has its own
    // record and the wait asks for all of them.
    Read one, empty, missing;
    auto into = [](Read& r) {
        return [&r](bool ok, const std::optional<std::string>& text) { r = {ok, text, true}; };
    };
    Kiln().GetUserData(false, "Nick", into(one));
    Kiln().GetUserData(false, "Empty", into(empty));
    Kiln().GetUserData(false, "Nobody", into(missing));
    ASSERT_TRUE(phone.RunUntil([&] { return one.answered && empty.answered && missing.answered; }));
    EXPECT_TRUE(one.ok);
    EXPECT_EQ(one.text, "Tabby the cat");
    // An empty value and a missing key both report failure. The text tells them apart: an empty
    // string for the key that exists, nothing at all for the one that does not.
    EXPECT_FALSE(empty.ok);
    EXPECT_EQ(empty.text, "");
    EXPECT_TRUE(phone.log().Contains("Data empty"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.text, std::nullopt);
    EXPECT_TRUE(phone.log().Contains("No Nobody"));
}

TEST_P(DataScenario, ForceLoginDecidesWhetherAReadBeforeTheLoginLogsInFirst) {
    OnlineGame phone(backend, "phone", Offline());
    phone.Start();
    bool called = false;
    // With the first argument false, a read before the login is dropped: it sends nothing and its
    // callback does not run in the frames that follow.
    Kiln().GetUserData(false, "Nick", [&](bool, const std::optional<std::string>&) { called = true; });
    phone.Settle();
    EXPECT_FALSE(called);
    EXPECT_TRUE(phone.sent->paths.empty());

    Kiln().GetUserData(true, "Nick", [&](bool, const std::optional<std::string>&) { called = true; });
    ASSERT_TRUE(phone.RunUntil([&] { return called; }));
    EXPECT_TRUE(phone.log().Contains("login and save data"));
    // At least five requests are expected: the login comes first, the requested read last, and the
    // login's own loads lie between them.
    ASSERT_GE(phone.sent->paths.size(), 5u);
    EXPECT_EQ(phone.sent->paths.front(), "/v1/login/device");
    // The login's own loads go out before the read that waited for it.
    EXPECT_EQ(phone.sent->paths.back(), "/v1/user-data/get");
}

TEST_P(DataScenario, ADownloadReachesItsCompletionAndIsKeptOnlyWhenItSucceeded) {
    OnlineGame phone(backend, "phone", Offline());
    phone.Start();
    const std::filesystem::path source = phone.dataDir / "flag-source.png";
    std::ofstream(source, std::ios::binary) << "PNG bytes of a flag";
    struct Case {
        std::string url;
        bool succeeds;
    };
    // File addresses let the success and the failure run without a web server.
    const Case cases[] = {{"file://" + source.string(), true}, {"file://" + (phone.dataDir / "missing.png").string(), false}};
    for (const Case& c : cases) {
        // The request is copied out of the callback, so it can be examined after the callback has
        // returned.
        std::optional<WebRequest> finished;
        Kiln().DownloadOrCache(c.url, "VN", [&](const WebRequest& request) { finished = request; });
        ASSERT_TRUE(phone.RunUntil([&] { return finished.has_value(); })) << c.url;
        EXPECT_EQ(finished->error.empty(), c.succeeds) << c.url << ": " << finished->error;
        phone.Settle(2);
        const std::filesystem::path cached = phone.dataDir / "Vk4=";  // "VN" in Base64
        // Both cases use the id VN and so the same cache path. The failed download must therefore
        // also leave no trace of the file that the successful one kept just before.
        EXPECT_EQ(std::filesystem::exists(cached), c.succeeds) << c.url;
        if (c.succeeds) {
            EXPECT_EQ(std::string(finished->bytes.begin(), finished->bytes.end()), "PNG bytes of a flag");
            std::ifstream kept(cached, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "PNG bytes of a flag");
        }
    }
    EXPECT_TRUE(phone.log().Contains("DownloadOrCache"));
    EXPECT_EQ(Kiln().GetLinkFlat("VN"), Kiln().flagEndpoint + "VN/flat/64.png");
}

// Without this line the TEST_P bodies above would not run at all. Each is run once per listed
// transport, with TransportName supplying the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Transports, DataScenario, ::testing::Values(TransportKind::Embedded, TransportKind::Http),
                         TransportName);

}  // namespace
}  // namespace tabby::testing
