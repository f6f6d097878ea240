// A transaction that is rolled back unless it was committed, so an error leaves no half-made change. Opened
// while another is open, it is a savepoint of the outer one: its rollback undoes only its own changes, and
// its commit leaves them to the outer transaction.
#pragma once

#include "store/database/SqlConnection.h"

namespace almanest {

class SqlTransaction {
public:
    explicit SqlTransaction(SqlConnection& connection)
        : connection_(connection), nested_(connection.InTransaction())
    {
        connection_.Execute(nested_ ? "SAVEPOINT nested" : "BEGIN IMMEDIATE");
    }
    ~SqlTransaction()
    {
        if (!done_) {
            try {
                connection_.Execute(nested_ ? "ROLLBACK TO nested; RELEASE nested" : "ROLLBACK");
            } catch (...) {
                // The engine has already rolled back when ROLLBACK itself fails.
            }
        }
    }
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    void Commit()
    {
        connection_.Execute(nested_ ? "RELEASE nested" : "COMMIT");
        done_ = true;
    }

private:
    SqlConnection& connection_;
    const bool nested_;
    bool done_ = false;
};

} // namespace almanest
