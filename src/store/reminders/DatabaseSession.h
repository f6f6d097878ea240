// The open database of the data layer, if any: every row operation asks it for the connection, and a
// closed session answers "Database inactive!".
#pragma once

#include "store/database/SqlConnection.h"
#include "store/reminders/RemindDBError.h"

#include <memory>

namespace almanest {

class DatabaseSession {
public:
    bool IsOpen() const { return connection_ != nullptr; }
    SqlConnection& Connection() const
    {
        if (connection_ == nullptr) {
            throw ERemindDBError(SDatabaseInactive);
        }
        return *connection_;
    }
    void Attach(std::unique_ptr<SqlConnection> connection) { connection_ = std::move(connection); }
    void Close() { connection_.reset(); }

private:
    std::unique_ptr<SqlConnection> connection_;
};

} // namespace almanest
