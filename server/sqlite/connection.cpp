#include "server/sqlite/connection.h"

#include <sqlite3.h>

namespace tabby::server::sqlite {

namespace {

[[noreturn]] void Throw(sqlite3* db, const char* what) {
    throw StorageError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

void Check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK) Throw(db, what);
}

}  // namespace

Query::~Query() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

Query& Query::Bind(int64_t value) {
    Check(db_, sqlite3_bind_int64(stmt_, next_index_++, value), "bind");
    return *this;
}

Query& Query::Bind(double value) {
    Check(db_, sqlite3_bind_double(stmt_, next_index_++, value), "bind");
    return *this;
}

Query& Query::Bind(std::string_view text) {
    Check(db_, sqlite3_bind_text64(stmt_, next_index_++, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
          "bind");
    return *this;
}

Query& Query::BindBlob(const void* data, size_t size) {
    // A zero-length blob still has to be a blob, not NULL.
    static const char kEmpty = 0;
    Check(db_, sqlite3_bind_blob64(stmt_, next_index_++, size ? data : &kEmpty, size, SQLITE_TRANSIENT), "bind");
    return *this;
}

Query& Query::BindNull() {
    Check(db_, sqlite3_bind_null(stmt_, next_index_++), "bind");
    return *this;
}

bool Query::Next() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Throw(db_, "step");
}

int64_t Query::Run() {
    while (Next()) {
    }
    return sqlite3_changes64(db_);
}

int64_t Query::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

double Query::Real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Query::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::optional<std::string> Query::OptionalText(int column) const {
    if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::nullopt;
    return Text(column);
}

std::vector<uint8_t> Query::Blob(int column) const {
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
    auto size = static_cast<size_t>(sqlite3_column_bytes(stmt_, column));
    return data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}

namespace {

// SQLite counts every allocation under one global mutex unless told not to; with many
// threads reading at once that mutex is the bottleneck. This only works before SQLite
// starts, so it is done once, before the first connection; if something else in the
// process started SQLite already, the counting simply stays on.
void TuneSqliteOnce() {
    static const bool tuned = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)tuned;
}

// octet_length(X): the bytes of a text or blob, as PostgreSQL has it, so the statements
// both engines share can measure stored data (SQLite's own length() counts characters).
void OctetLength(sqlite3_context* context, int, sqlite3_value** arguments) {
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    sqlite3_result_int64(context, sqlite3_value_bytes(arguments[0]));
}

}  // namespace

Connection::Connection(const std::string& path, Durability durability, bool read_only) {
    TuneSqliteOnce();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StorageError("cannot open database " + path + ": " + message);
    }
    try {
        // Another process (a backup, an operator's sqlite3 shell) may hold a lock for a moment.
        Check(db_, sqlite3_busy_timeout(db_, 5000), "busy timeout");
        Check(db_,
              sqlite3_create_function_v2(db_, "octet_length", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                         OctetLength, nullptr, nullptr, nullptr),
              "octet_length");
        Execute("PRAGMA journal_mode=WAL");
        Execute(durability == Durability::kFull ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        Execute("PRAGMA foreign_keys=ON");
        // Reads come straight from the shared page cache of the OS instead of each
        // connection's own copy; this keeps point reads fast on a large database.
        Execute("PRAGMA mmap_size=1073741824");
        if (read_only) Execute("PRAGMA query_only=ON");
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

Connection::~Connection() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

Query Connection::Prepare(const char* sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        sqlite3_stmt* stmt = nullptr;
        Check(db_, sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr), "prepare");
        it = statements_.emplace(sql, stmt).first;
    }
    return Query(db_, it->second);
}

void Connection::ExecuteScript(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw StorageError(message);
    }
}

}  // namespace tabby::server::sqlite
