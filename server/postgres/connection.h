#pragma once
// A PostgreSQL connection with its prepared statements. Values only ever reach SQL as
// parameters of those statements; the few fixed texts without parameters (transaction
// control, the schema steps) run as they are.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/storage.h"
#include "server/transaction.h"

struct pg_conn;
struct pg_result;

namespace tabby::server::postgres {

// A failed statement, with the SQLSTATE the database gave (empty when the connection
// itself failed).
class StatementError : public StorageError {
public:
    StatementError(const std::string& message, std::string state) : StorageError(message), state_(std::move(state)) {}
    // Refused only because a concurrent transaction won (a serialization failure or a
    // deadlock): the whole call may run again from the start.
    bool LostARace() const { return state_ == "40001" || state_ == "40P01"; }
    // A unique key another transaction has just taken.
    bool KeyTaken() const { return state_ == "23505"; }

private:
    std::string state_;
};

class Connection;

// One use of a prepared statement: bind in order, then Next() through the rows or Run().
class Query {
public:
    Query(Connection& connection, const std::string& name) : connection_(connection), name_(name) {}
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

    // Runs the statement on the first call; true while a row is ready.
    bool Next();
    // Runs the statement; returns the number of rows it changed.
    int64_t Run();

    int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    std::optional<std::string> OptionalText(int column) const;
    std::vector<uint8_t> Blob(int column) const;

private:
    void Execute();

    Connection& connection_;
    const std::string& name_;
    std::vector<std::string> values_;
    std::vector<bool> null_;
    std::vector<int> binary_;
    pg_result* result_ = nullptr;
    int row_ = -1;
};

class Connection {
public:
    explicit Connection(const std::string& url);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // `sql` must be a string literal: statements are prepared once per connection and
    // found again by its address.
    Query Prepare(const char* sql);
    // Text without parameters: one or several statements, fixed or built only from
    // QuoteIdentifier.
    void Execute(const char* sql);
    // A name (of a channel, say) quoted as an identifier.
    std::string QuoteIdentifier(const std::string& name);
    // False once the server is gone; the connection must then be opened again.
    bool Healthy() const;
    // Opens the connection again after it was lost; prepared statements start over.
    void Reopen();
    // Drops the connection; Healthy() is false until Reopen().
    void Close();
    // The raw connection, for LISTEN and the notifications that follow it.
    pg_conn* raw() { return conn_; }

    // Throws for a failed result (which it frees); returns it otherwise.
    pg_result* Check(pg_result* result, const char* what);

private:
    pg_conn* conn_ = nullptr;
    std::string url_;
    std::unordered_map<const char*, std::string> statements_;
};

using Transaction = server::Transaction<Connection>;

}  // namespace tabby::server::postgres
