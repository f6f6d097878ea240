// A transaction that is rolled back unless it was committed, so an error leaves no half-made change.
#pragma once

#include "store/database/SqlConnection.h"

namespace almanest {

class SqlTransaction {
public:
    explicit SqlTransaction(SqlConnection& connection) : connection_(connection)
    {
        connection_.Execute("BEGIN IMMEDIATE");
    }
    ~SqlTransaction()
    {
        if (!done_) {
            try {
                connection_.Execute("ROLLBACK");
            } catch (...) {
                // The engine has already rolled back when ROLLBACK itself fails.
            }
        }
    }
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    void Commit()
    {
        connection_.Execute("COMMIT");
        done_ = true;
    }

private:
    SqlConnection& connection_;
    bool done_ = false;
};

} // namespace almanest
