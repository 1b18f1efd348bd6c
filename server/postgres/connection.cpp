/*
 * Wraps libpq so that failures become exceptions and results are freed by their owners. Prepare()
 * hands out a Query that borrows the connection and a statement name; the Bind calls collect
 * parameters, the first Next() or Run() sends them, and the column readers then parse the text of
 * the current row. Because of what it borrows, a Query must be gone before its Connection is
 * closed, reopened or destroyed.
 */
#include "server/postgres/connection.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdio>
#include <cstring>

namespace tabby::server::postgres {

namespace {

// Text without a leading number leaves 0, which is what a NULL column or a command without a row
// count yields, as libpq gives an empty string for both.
int64_t ParseInt(const char* text) {
    int64_t value = 0;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

}  // namespace

Connection::Connection(const std::string& url) : url_(url) { Reopen(); }

Connection::~Connection() {
    if (conn_) PQfinish(conn_);
}

void Connection::Close() {
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
    // Prepared statements live in the server's session and end with it; keeping the names would
    // make Prepare() use statements the new session lacks.
    statements_.clear();
}

void Connection::Reopen() {
    Close();
    conn_ = PQconnectdb(url_.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
        // The message names the host and the reason, never the password.
        std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
        // The message was copied first because its text belongs to the connection freed here; the
        // null pointer then keeps the destructor from freeing it again.
        PQfinish(conn_);
        conn_ = nullptr;
        throw StorageError("cannot connect to PostgreSQL: " + message);
    }
    // Quiet the server's notices (IF NOT EXISTS and the like) on standard error.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
}

bool Connection::Healthy() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

pg_result* Connection::Check(pg_result* result, const char* what) {
    ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
    std::string message = std::string(what) + ": " + (result ? PQresultErrorMessage(result) : PQerrorMessage(conn_));
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string code = state ? state : "";
    // Frees the texts libpq returned, so message and code had to be copied first; a null result is
    // accepted.
    PQclear(result);
    throw StatementError(message, code);
}

Query Connection::Prepare(const char* sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        // Appended, not "s" + ...: GCC 12 at -O3 warns falsely (-Wrestrict) on that form.
        std::string name = "s";
        name += std::to_string(statements_.size());
        PQclear(Check(PQprepare(conn_, name.c_str(), sql, 0, nullptr), "prepare"));
        // Stored only after the server accepted it, so a failed prepare leaves no entry behind.
        // Map elements stay put when the map grows, which keeps the name references in live
        // queries valid.
        it = statements_.emplace(sql, std::move(name)).first;
    }
    return Query(*this, it->second);
}

std::string Connection::QuoteIdentifier(const std::string& name) {
    char* quoted = PQescapeIdentifier(conn_, name.data(), name.size());
    if (!quoted) throw StorageError("cannot quote a name");
    std::string out(quoted);
    PQfreemem(quoted);
    return out;
}

void Connection::Execute(const char* sql) { PQclear(Check(PQexec(conn_, sql), "execute")); }

Query::~Query() { PQclear(result_); }

Query& Query::Bind(int64_t value) { return Bind(std::string_view(std::to_string(value))); }

Query& Query::Bind(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.17g", value);  // round-trips every double
    return Bind(std::string_view(text));
}

Query& Query::Bind(std::string_view text) {
    values_.emplace_back(text);
    null_.push_back(false);
    binary_.push_back(0);
    return *this;
}

Query& Query::BindBlob(const void* data, size_t size) {
    values_.emplace_back(static_cast<const char*>(data), size);
    null_.push_back(false);
    binary_.push_back(1);
    return *this;
}

Query& Query::BindNull() {
    values_.emplace_back();
    null_.push_back(true);
    binary_.push_back(0);
    return *this;
}

void Query::Execute() {
    // Built only now, when binding is over: a later Bind could move the strings these pointers
    // refer to.
    std::vector<const char*> values(values_.size());
    std::vector<int> lengths(values_.size());
    for (size_t i = 0; i < values_.size(); ++i) {
        values[i] = null_[i] ? nullptr : values_[i].data();
        lengths[i] = static_cast<int>(values_[i].size());
    }
    result_ = connection_.Check(PQexecPrepared(connection_.raw(), name_.c_str(), static_cast<int>(values.size()),
                                               values.data(), lengths.data(), binary_.data(), 0),
                                "statement");
}

bool Query::Next() {
    if (!result_) Execute();
    // row_ starts at -1, so two rows give true, true, false, and columns may be read only after a
    // true.
    return ++row_ < PQntuples(result_);
}

int64_t Query::Run() {
    if (!result_) Execute();
    return ParseInt(PQcmdTuples(result_));
}

int64_t Query::Int(int column) const { return ParseInt(PQgetvalue(result_, row_, column)); }

double Query::Real(int column) const { return std::strtod(PQgetvalue(result_, row_, column), nullptr); }

std::string Query::Text(int column) const {
    return std::string(PQgetvalue(result_, row_, column), static_cast<size_t>(PQgetlength(result_, row_, column)));
}

std::optional<std::string> Query::OptionalText(int column) const {
    if (PQgetisnull(result_, row_, column)) return std::nullopt;
    return Text(column);
}

std::vector<uint8_t> Query::Blob(int column) const {
    size_t size = 0;
    unsigned char* bytes =
        PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row_, column)), &size);
    if (!bytes) throw StorageError("cannot read a bytea value");
    std::vector<uint8_t> out(bytes, bytes + size);
    PQfreemem(bytes);
    return out;
}

}  // namespace tabby::server::postgres
