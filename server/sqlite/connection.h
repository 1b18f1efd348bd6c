#pragma once
// A SQLite connection with a cache of prepared statements. Values only ever reach SQL
// through bound parameters of those statements.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/storage.h"
#include "server/transaction.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tabby::server::sqlite {

enum class Durability { kNormal, kFull };

// One use of a cached statement: bind in order, step, read columns. Resets on scope exit.
class Query {
public:
    Query(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    ~Query();

    Query& Bind(int64_t value);
    Query& Bind(double value);
    Query& Bind(std::string_view text);
    Query& Bind(const char* text) { return Bind(std::string_view(text)); }
    Query& Bind(const std::string& text) { return Bind(std::string_view(text)); }
    Query& BindBlob(const void* data, size_t size);
    Query& BindNull();

    // Steps once; true while a row is ready.
    bool Next();
    // Steps to the end; returns the number of rows changed.
    int64_t Run();

    int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    std::optional<std::string> OptionalText(int column) const;
    std::vector<uint8_t> Blob(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
    int next_index_ = 1;
};

class Connection {
public:
    Connection(const std::string& path, Durability durability, bool read_only);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // `sql` must be a string literal: statements are cached by its address.
    Query Prepare(const char* sql);
    // One fixed statement without parameters (transaction control, pragmas), cached like
    // any other; `sql` must be a string literal.
    void Execute(const char* sql) { Prepare(sql).Run(); }
    // Several fixed statements at once (the schema steps); not cached.
    void ExecuteScript(const char* sql);

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

using Transaction = server::Transaction<Connection>;

}  // namespace tabby::server::sqlite
