#pragma once
// One transaction on either engine's connection: begun by the constructor with the
// engine's own BEGIN text, committed by Commit(), rolled back when the scope ends before.

#include "server/storage.h"

namespace tabby::server {

template <class Connection>
class Transaction {
public:
    Transaction(Connection& connection, const char* begin) : connection_(connection) { connection_.Execute(begin); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction() {
        if (!open_) return;
        try {
            connection_.Execute("ROLLBACK");
        } catch (const StorageError&) {
            // The connection is lost (PostgreSQL ends the transaction with it, and the pool
            // opens it again), or SQLite has already rolled back on its own.
        }
    }
    // Open until the COMMIT succeeded: one that failed may leave SQLite's transaction open.
    void Commit() {
        connection_.Execute("COMMIT");
        open_ = false;
    }

private:
    Connection& connection_;
    bool open_ = true;
};

}  // namespace tabby::server
