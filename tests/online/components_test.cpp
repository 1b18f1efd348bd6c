// The online components' own rules that need no backend: the error report, the row widget's
// colours, the download cache's file name and the used-code record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "online/KilnListKeyGiftCode.h"
#include "online/MyKilnManager.h"
#include "online/MyLeaderboardEntry.h"
#include "platform/online/local_device.h"

namespace tabby {
namespace {

// Exercises small parts of the online code directly, without a running game or a login. Each test
// builds its input by hand, makes the call and compares the exact text, colour, file name or
// record that comes out. The tests share no objects, so their order does not matter. Those that
// touch the disk each use a folder of their own under the system's temporary directory and delete
// it as their last step.
TEST(KilnErrorReport, NamesTheMessageThenEachDetailWithItsMessagesJoined) {
    BackendError error{"invalid_value", "Invalid input parameters",
                       {{"DisplayName", {"too short", "has spaces"}}, {"Country", {"unknown"}}}};
    // Country would sort before DisplayName, so this text also pins that details keep the order
    // they were given in. Each line, the last one included, ends in a carriage return and a line
    // feed.
    EXPECT_EQ(MyKilnManager::KilnErrorText(&error),
              "TallyBoard.KilnErrorCallback => Invalid input parameters\r\n"
              "DisplayName => too short | has spaces\r\n"
              "Country => unknown\r\n");
    BackendError silent{"internal", "", {{"Ignored", {"x"}}}};
    // The detail under Ignored must not show up: once the placeholder stands in for the message,
    // the report stops there, without a line break.
    EXPECT_EQ(MyKilnManager::KilnErrorText(&silent), "TallyBoard.KilnErrorCallback => [No error message from Kiln]");
    EXPECT_EQ(MyKilnManager::KilnErrorText(nullptr), "TallyBoard.KilnErrorCallback => [No error message from Kiln]");
}

TEST(MyLeaderboardEntryTest, TheTopThreeAreGoldSilverAndBronzeAndTheRestKeepTheirColour) {
    Runtime runtime;
    GameObject* row = runtime.CreateObject("Row");
    auto* entry = row->AddComponent<MyLeaderboardEntry>();
    entry->userPositionBox = runtime.CreateObject("Box", row->transform())->AddComponent<Image>();
    entry->userPositionText = runtime.CreateObject("Position", row->transform())->AddComponent<Text>();
    entry->golden = {1, 0.8f, 0.2f, 1};
    entry->silver = {0.75f, 0.75f, 0.8f, 1};
    entry->bronze = {0.8f, 0.5f, 0.2f, 1};
    const Color plain{0.1f, 0.2f, 0.3f, 1};
    struct Case {
        int position;
        Color expected;
    };
    for (const Case& c : {Case{1, entry->golden}, Case{2, entry->silver}, Case{3, entry->bronze}, Case{4, plain}}) {
        // The colour is put back before each case. Otherwise position 4 would still show the
        // bronze of position 3, and the check that other positions leave the colour alone could
        // not work.
        entry->userPositionBox->color = plain;
        entry->SetUserPosition(c.position);
        EXPECT_EQ(entry->userPositionText->text, std::to_string(c.position));
        EXPECT_EQ(entry->userPositionBox->color, c.expected) << c.position;
    }
}

TEST(DownloadCache, TheFileIsNamedByTheIdInBase64AndAlwaysDownloadedAfresh) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tabby-download-cache-test";
    std::filesystem::create_directories(dir);
    LocalDataFolder folder(dir.string());
    std::string fileUrl;
    EXPECT_EQ(MyKilnManager::getCachedWWW(folder, "https://x.example/a.png", "", fileUrl), "https://x.example/a.png");
    EXPECT_EQ(fileUrl, dir.string() + "/dGVtcA==");  // "temp"
    std::ofstream(dir / "Vk4=") << "old flag";       // "VN"
    // The returned address is the remote one even though a file for this id already exists, and
    // that file is deleted by the call.
    EXPECT_EQ(MyKilnManager::getCachedWWW(folder, "https://x.example/vn.png", "VN", fileUrl), "https://x.example/vn.png");
    EXPECT_EQ(fileUrl, dir.string() + "/Vk4=");
    EXPECT_FALSE(std::filesystem::exists(dir / "Vk4="));
    std::filesystem::remove_all(dir);
}

TEST(KilnListKeyGiftCodeTest, ReadsAndWritesTheCompactRecord) {
    KilnListKeyGiftCode list;
    EXPECT_EQ(list.ToJson(), R"({"keys":[]})");
    list.keys = std::vector<std::string>{"SPRING", "Summer"};
    EXPECT_EQ(list.ToJson(), R"({"keys":["SPRING","Summer"]})");

    struct Case {
        const char* text;
        bool readable;
        std::vector<std::string> keys;
    };
    // A missing keys field and a bare null both read as a record without codes, while a wrong type
    // anywhere, even in one array element, refuses the whole text.
    const Case cases[] = {
        {R"({"keys":["A","B"]})", true, {"A", "B"}},
        {R"({})", true, {}},
        {"null", true, {}},
        {R"({"keys":[1]})", false, {}},
        {R"({"keys":"A"})", false, {}},
        {"[]", false, {}},
        {"not json", false, {}},
    };
    for (const Case& c : cases) {
        std::optional<KilnListKeyGiftCode> read = KilnListKeyGiftCode::FromJson(c.text);
        ASSERT_EQ(read.has_value(), c.readable) << c.text;
        if (read) {
            // An unset list and an empty one count as equal here, so the table does not tell which
            // of the two a readable text without codes yields.
            EXPECT_EQ(read->keys.value_or(std::vector<std::string>{}), c.keys) << c.text;
        }
    }
}

TEST(DeviceId, IsMadeOnceKeptAndReplacedWhenTheKeptOneIsDamaged) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tabby-device-id-test";
    // An id left by an earlier, interrupted run would be loaded as the first one, so the folder
    // has to start empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Result<std::string> first = FileDeviceIdentity::LoadOrCreate(dir.string());
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(first.value().size(), 32u);
    EXPECT_EQ(FileDeviceIdentity::LoadOrCreate(dir.string()).value(), first.value());
    // Nine characters replace the 32 of a whole id, which makes the kept file recognisably
    // damaged.
    std::ofstream(dir / "device_id", std::ios::trunc) << "half an i";
    Result<std::string> replaced = FileDeviceIdentity::LoadOrCreate(dir.string());
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced.value().size(), 32u);
    // The replacement must itself have been written back, or each start after the damage would
    // draw yet another id.
    EXPECT_EQ(FileDeviceIdentity::LoadOrCreate(dir.string()).value(), replaced.value());
    // Another install draws another id.
    std::filesystem::path other = dir / "other";
    std::filesystem::create_directories(other);
    EXPECT_NE(FileDeviceIdentity::LoadOrCreate(other.string()).value(), first.value());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tabby
