// Settings stores: the in-memory one and the SQLite file.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sqlite3.h>

#include "platform/storage/memory_settings_store.h"
#include "platform/storage/sqlite_settings_store.h"

namespace tabby::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact, which the before-and-after comparison of bad files depends
// on.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class StoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running at the same time apart. The name of a
        // parameterised test contains a slash, so the folder can be nested, and
        // `create_directories` makes the levels in between.
        dir = fs::temp_directory_path() / ("tabby-store-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    // Reports the error text as a test failure and returns null when the store does not open.
    // Callers own the store, and destroying it closes the file.
    std::unique_ptr<SqliteSettingsStore> OpenOk() {
        auto opened = SqliteSettingsStore::Open(path);
        EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error());
        return opened.ok() ? std::move(opened).value() : nullptr;
    }
    fs::path dir;
    std::string path;
};

// The same rules for both stores.
template <class Make>
void ExpectTypedValues(Make make) {
    // `make` returns a `unique_ptr` to either kind of store, so one set of checks holds both to
    // the same behaviour. The fallbacks differ from the stored values, which lets a lost value be
    // told from a kept one.
    auto store = make();
    EXPECT_FALSE(store->HasKey("Hint"));
    EXPECT_EQ(store->GetInt("Hint", 300), 300);
    store->SetInt("Hint", 250);
    store->SetFloat("timeReward", 90.5f);
    store->SetString("FacebookUserName", "Mai");
    EXPECT_TRUE(store->HasKey("Hint"));
    EXPECT_EQ(store->GetInt("Hint", 0), 250);
    EXPECT_FLOAT_EQ(store->GetFloat("timeReward", 0), 90.5f);
    EXPECT_EQ(store->GetString("FacebookUserName", ""), "Mai");
    EXPECT_EQ(store->GetFloat("Hint", -1), -1) << "another type reads as the fallback";
    EXPECT_EQ(store->GetString("Hint", "none"), "none");
    store->SetString("Hint", "text");
    EXPECT_EQ(store->GetInt("Hint", 5), 5) << "a write of another type replaces the value";
    store->DeleteKey("Hint");
    EXPECT_FALSE(store->HasKey("Hint"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("timeReward"));
    EXPECT_FALSE(store->HasKey("FacebookUserName"));
    EXPECT_TRUE(store->Flush().ok());
}

TEST(MemorySettingsStore, KeepsTypedValuesByKey) {
    ExpectTypedValues([] { return std::make_unique<MemorySettingsStore>(); });
}

TEST_F(StoreFile, KeepsTypedValuesByKey) {
    ExpectTypedValues([this] { return OpenOk(); });
}

TEST_F(StoreFile, AFlushedValueSurvivesClosingAndReopening) {
    {
        auto store = OpenOk();
        store->SetInt("LevelN1", 12);
        store->SetFloat("timeReward", 45.25f);
        store->SetString("GameCenterPlayerId", "G:1");
        ASSERT_TRUE(store->Flush().ok());
    }
    // The first store is closed by its scope, so these values can come only from the file.
    auto again = OpenOk();
    EXPECT_EQ(again->GetInt("LevelN1", 0), 12);
    EXPECT_FLOAT_EQ(again->GetFloat("timeReward", 0), 45.25f);
    EXPECT_EQ(again->GetString("GameCenterPlayerId", ""), "G:1");
}

TEST_F(StoreFile, DeleteAllRemovesEveryKeyFromTheFile) {
    {
        auto store = OpenOk();
        store->SetInt("LevelN1", 3);
        store->SetInt("GiftN1", 6);
        // Flushed first so that the rows are really in the file. `DeleteAll` must then remove
        // stored rows as well as pending ones, while the "Hint" set after it has to survive.
        store->Flush();
        store->DeleteAll();
        store->SetInt("Hint", 300);
        store->Flush();
    }
    auto again = OpenOk();
    EXPECT_FALSE(again->HasKey("LevelN1"));
    EXPECT_FALSE(again->HasKey("GiftN1"));
    EXPECT_EQ(again->GetInt("Hint", 0), 300);
}

TEST_F(StoreFile, ACrashLosesOnlyWhatWasNotFlushed) {
    {
        auto store = OpenOk();
        store->SetInt("Hint", 300);
        store->Flush();
    }
    // The parent's store is closed before the fork, because an SQLite connection must not be
    // carried into a child process. The child opens its own and leaves with `_exit`, which skips
    // the destructor that would flush the last two writes.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto opened = SqliteSettingsStore::Open(path);
        if (!opened.ok()) _exit(2);
        auto& store = opened.value();
        store->SetInt("LevelN1", 5);
        store->Flush();
        store->SetInt("Hint", 250);
        store->SetInt("LevelN2", 1);
        _exit(0);  // no destructors: as if the process died here
    }
    int status = 0;
    // Waiting first means the child is finished with the file before it is reopened. An exit code
    // of 2 would mean the child could not open the store.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto again = OpenOk();
    // "LevelN1" was flushed by the child, so it is 5. "Hint" keeps the parent's flushed 300
    // instead of the child's pending 250, and "LevelN2" never reached the file.
    EXPECT_EQ(again->GetInt("LevelN1", 0), 5);
    EXPECT_EQ(again->GetInt("Hint", 0), 300);
    EXPECT_FALSE(again->HasKey("LevelN2"));
}

TEST_F(StoreFile, ClosingFlushesWhatIsPending) {
    // The temporary store is destroyed at the end of this statement, and that is the only flush
    // here. Reading back with fallback 1 tells a saved 0 from a missing key.
    OpenOk()->SetInt("Music", 0);
    EXPECT_EQ(OpenOk()->GetInt("Music", 1), 0);
}

// One way for opening to fail. `make` is a plain function pointer, so a case can be listed as a
// value, and `what` becomes the end of the test's name.
struct BadFile {
    const char* what;
    std::string (*make)(const fs::path& dir);  // makes the bad file, returns the path to open
    const char* message;                       // part of the error
};

std::string Garbage(const fs::path& dir) {
    const fs::path p = dir / "settings.db";
    // A file of this length that does not begin with the SQLite header text.
    WriteBytes(p, std::string(4096, 'x'));
    return p.string();
}

std::string TruncatedDatabase(const fs::path& dir) {
    const fs::path p = dir / "settings.db";
    {
        auto store = SqliteSettingsStore::Open(p.string());
        // 400 values of 200 characters are at least 80,000 bytes, enough to span many pages.
        // Closing the store writes them out, and keeping the first half leaves a valid header
        // whose later pages are gone.
        for (int i = 0; i < 400; ++i) store.value()->SetString("key" + std::to_string(i), std::string(200, 'v'));
    }
    const std::string whole = ReadBytes(p);
    WriteBytes(p, whole.substr(0, whole.size() / 2));
    return p.string();
}

std::string AFolder(const fs::path& dir) {
    fs::create_directories(dir / "settings.db");
    return (dir / "settings.db").string();
}

std::string MissingFolder(const fs::path& dir) { return (dir / "missing" / "settings.db").string(); }

std::string OtherTableShape(const fs::path& dir) {
    const fs::path p = dir / "settings.db";
    sqlite3* db = nullptr;
    sqlite3_open(p.string().c_str(), &db);
    // A sound database with a table of the expected name but different columns, built through
    // SQLite directly since the store would create its own shape.
    sqlite3_exec(db, "CREATE TABLE settings (name TEXT); INSERT INTO settings VALUES ('x')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return p.string();
}

class BadStoreFile : public StoreFile, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadStoreFile, GivesAClearErrorAndLeavesTheFileAsItWas) {
    const std::string bad = GetParam().make(dir);
    // The folder and missing-folder cases have no bytes to compare, so for them just the error is
    // checked.
    const bool isFile = fs::is_regular_file(bad);
    const std::string before = isFile ? ReadBytes(bad) : "";

    auto opened = SqliteSettingsStore::Open(bad);

    ASSERT_FALSE(opened.ok());
    // The message has to name the path as well as the reason, so that a user can tell which file
    // is meant.
    EXPECT_NE(opened.error().find(bad), std::string::npos) << opened.error();
    EXPECT_NE(opened.error().find(GetParam().message), std::string::npos) << opened.error();
    if (isFile) {
        EXPECT_EQ(ReadBytes(bad), before) << "the file must not be overwritten";
    }
}

// Googletest allows only letters, digits and underscores in these name suffixes, which is why
// `what` is written with underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BadStoreFile,
                         ::testing::Values(BadFile{"garbage", Garbage, "not a readable database"},
                                           BadFile{"truncated_database", TruncatedDatabase, "left as it is"},
                                           BadFile{"a_folder", AFolder, "cannot be opened"},
                                           BadFile{"missing_folder", MissingFolder, "cannot be opened"},
                                           BadFile{"other_table_shape", OtherTableShape, "not a settings store"}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace tabby::test
