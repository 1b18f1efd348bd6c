#pragma once
// The settings store in a SQLite file: one table of typed values. Writes are kept in memory
// and Flush commits all of them in one transaction, so a crash leaves either the old or the
// new values, never a mix. Closing the store flushes what is pending.
// A file that is not a readable settings database is reported and left untouched.

#include <memory>
#include <set>
#include <string>

#include "common/result.h"
#include "platform/storage/memory_settings_store.h"

struct sqlite3;

namespace tabby {

class SqliteSettingsStore : public MemorySettingsStore {
public:
    // Opens (creating when missing) the store file; its folder must exist.
    static Result<std::unique_ptr<SqliteSettingsStore>> Open(const std::string& path);
    ~SqliteSettingsStore() override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    Result<void> Flush() override;

    const std::string& path() const { return path_; }

private:
    SqliteSettingsStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    Result<void> Load();

    sqlite3* db_;
    std::string path_;
    std::set<std::string, std::less<>> dirty_;  // keys written or deleted since the last commit
    bool clearAll_ = false;                     // DeleteAll since the last commit
};

}  // namespace tabby
