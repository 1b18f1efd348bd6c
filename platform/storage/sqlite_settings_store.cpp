/*
 * Loads a whole SQLite table into the inherited map at opening, then answers reads from memory and
 * writes back only what changed. Open checks the file and calls Load before handing out a store.
 * Each setter and DeleteKey changes the map and notes the key as dirty, while DeleteAll raises a
 * flag instead. Flush turns flag and keys into one transaction and forgets them only once it has
 * committed, so a failed save can be repeated.
 */
#include "platform/storage/sqlite_settings_store.h"

#include <sqlite3.h>

#include <cstdio>

namespace tabby {
namespace {

// These numbers are stored in the kind column, so changing one would make existing files load with
// the wrong types.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

// SQLite leaves the handle null when it cannot allocate one, hence the fixed text.
std::string Message(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// A prepared statement that finalizes itself.
class Statement {
public:
    // On failure stmt_ stays null, which sqlite3_finalize accepts, so the destructor needs no
    // check.
    Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK; }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return ok_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

Result<std::unique_ptr<SqliteSettingsStore>> SqliteSettingsStore::Open(const std::string& path) {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        // A failed open usually still yields a handle. Its message must be copied before the close
        // that frees it.
        std::string why = Message(db);
        sqlite3_close(db);
        return Error{"settings store " + path + " cannot be opened: " + why};
    }
    // From here the store owns the handle, so every early return below closes it through the
    // destructor. Nothing is dirty yet, so the flush there writes nothing.
    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(db, path));
    // SQLite can fall back to read-only access even when asked for read and write; checking now
    // reports that at opening instead of at the first save.
    if (sqlite3_db_readonly(db, "main") == 1) {
        return Error{"settings store " + path + " cannot be written (read-only); it was left as it is"};
    }
    // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db, 2000);
    if (Result<void> loaded = store->Load(); !loaded.ok()) return Error{loaded.error()};
    return store;
}

Result<void> SqliteSettingsStore::Load() {
    const std::string left = "; it was left as it is";
    {
        // Reading the file's pages catches a file that is not a database, or a damaged one,
        // before anything is written to it.
        Statement check(db_, "PRAGMA quick_check");
        if (!check.ok()) return Error{"settings store " + path_ + " is not a readable database (" + Message(db_) + ")" + left};
        const int step = sqlite3_step(check.get());
        // The check answers a single row "ok" for a sound database, or rows describing the
        // problems, so the first row is enough to decide.
        if (step != SQLITE_ROW) return Error{"settings store " + path_ + " is not a readable database (" + Message(db_) + ")" + left};
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (verdict == nullptr || std::string(verdict) != "ok") {
            return Error{"settings store " + path_ + " is damaged (" + (verdict ? verdict : "no answer") + ")" + left};
        }
    }
    if (!Exec(db_, "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")) {
        return Error{"settings store " + path_ + " cannot be prepared (" + Message(db_) + ")" + left};
    }
    Statement select(db_, "SELECT key, kind, value FROM settings");
    // An existing table named settings passes the CREATE above whatever its columns are; this is
    // where one lacking key, kind or value is caught.
    if (!select.ok()) return Error{"settings store " + path_ + " is not a settings store (" + Message(db_) + ")" + left};
    int step;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        if (key == nullptr) continue;
        switch (sqlite3_column_int(row, 1)) {
            // Values go straight into the map rather than through the setters, which would mark
            // every loaded key dirty and rewrite it at the next flush.
            case kInt: values_[key] = sqlite3_column_int(row, 2); break;
            case kFloat: values_[key] = static_cast<float>(sqlite3_column_double(row, 2)); break;
            case kString: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
                values_[key] = std::string(text ? text : "");
                break;
            }
            default:
                return Error{"settings store " + path_ + " holds a value of unknown kind under '" + key + "'" + left};
        }
    }
    // The loop also ends on an error, and only SQLITE_DONE means that all rows were read.
    if (step != SQLITE_DONE) return Error{"settings store " + path_ + " cannot be read (" + Message(db_) + ")" + left};
    return {};
}

// A destructor cannot return the error, so a failed last save is printed. The statements in Flush
// are local and already finalized, as sqlite3_close requires.
SqliteSettingsStore::~SqliteSettingsStore() {
    if (Result<void> flushed = Flush(); !flushed.ok()) std::fprintf(stderr, "%s\n", flushed.error().c_str());
    sqlite3_close(db_);
}

void SqliteSettingsStore::SetInt(std::string_view key, int value) {
    MemorySettingsStore::SetInt(key, value);
    dirty_.emplace(key);
}

void SqliteSettingsStore::SetFloat(std::string_view key, float value) {
    MemorySettingsStore::SetFloat(key, value);
    dirty_.emplace(key);
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
    MemorySettingsStore::SetString(key, value);
    dirty_.emplace(key);
}

// The key is marked dirty although it has left the map: that absence is how Flush knows to delete
// its row.
void SqliteSettingsStore::DeleteKey(std::string_view key) {
    MemorySettingsStore::DeleteKey(key);
    dirty_.emplace(key);
}

void SqliteSettingsStore::DeleteAll() {
    MemorySettingsStore::DeleteAll();
    // Earlier changes are dropped because clearing the table covers them. Set a, DeleteAll, set b
    // leaves only b dirty, so Flush empties the table and then inserts b.
    dirty_.clear();
    clearAll_ = true;
}

Result<void> SqliteSettingsStore::Flush() {
    ++flushes_;
    if (dirty_.empty() && !clearAll_) return {};
    auto fail = [&](const char* what) {
        // The message is composed before the rollback, which would replace SQLite's last error.
        // When BEGIN itself failed, the rollback has nothing to undo and its result is ignored.
        Error error{"settings store " + path_ + ": " + what + " (" + Message(db_) + "); the changes are kept for the next save"};
        Exec(db_, "ROLLBACK");
        return error;
    };
    // IMMEDIATE takes the write lock at the start, so a busy database is noticed before any change
    // is made.
    if (!Exec(db_, "BEGIN IMMEDIATE")) return fail("cannot start saving");
    // Must precede the upserts, or it would erase the values set after DeleteAll.
    if (clearAll_ && !Exec(db_, "DELETE FROM settings")) return fail("cannot clear");
    Statement upsert(db_, "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?, ?, ?)");
    Statement remove(db_, "DELETE FROM settings WHERE key = ?");
    if (!upsert.ok() || !remove.ok()) return fail("cannot prepare saving");
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        sqlite3_stmt* s = it == values_.end() ? remove.get() : upsert.get();
        // Both statements are reused across keys, and a stepped statement must be reset before it
        // can be bound again.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (it != values_.end()) {
            const Value& v = it->second;
            if (const int* i = std::get_if<int>(&v)) {
                sqlite3_bind_int(s, 2, kInt);
                sqlite3_bind_int(s, 3, *i);
            } else if (const float* f = std::get_if<float>(&v)) {
                sqlite3_bind_int(s, 2, kFloat);
                sqlite3_bind_double(s, 3, *f);
            } else {
                const std::string& text = std::get<std::string>(v);
                sqlite3_bind_int(s, 2, kString);
                sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(s) != SQLITE_DONE) return fail("cannot save a value");
    }
    if (!Exec(db_, "COMMIT")) return fail("cannot commit");
    // Reached only after the commit; every failure above leaves both marks in place for the next
    // attempt.
    dirty_.clear();
    clearAll_ = false;
    return {};
}

}  // namespace tabby
