// The open database of the data layer, if any: every row operation asks it for the connection, and a
// closed session answers "Database inactive!". A database that cannot be written is open read-only: reads
// work and every change is refused with the reason.
#pragma once

#include "store/database/SqlConnection.h"
#include "store/reminders/RemindDBError.h"

#include <memory>
#include <string>

namespace almanest {

class DatabaseSession {
public:
    bool IsOpen() const { return connection_ != nullptr; }
    bool IsReadOnly() const { return !readOnlyReason_.empty(); }
    // Why the open database cannot be written; empty when it can.
    const std::string& ReadOnlyReason() const { return readOnlyReason_; }

    // The connection for reading.
    SqlConnection& Connection() const
    {
        if (connection_ == nullptr) {
            throw ERemindDBError(SDatabaseInactive);
        }
        return *connection_;
    }
    // The connection for a change: raises SDatabaseReadOnly with the reason when the database is read-only.
    SqlConnection& WritableConnection() const
    {
        SqlConnection& connection = Connection();
        if (IsReadOnly()) {
            throw ERemindDBError(SDatabaseReadOnly + readOnlyReason_, TRemindDBErrorKind::ReadOnly);
        }
        return connection;
    }

    // `readOnlyReason` not empty: the database is open read-only for that reason.
    void Attach(std::unique_ptr<SqlConnection> connection, std::string readOnlyReason = {})
    {
        connection_ = std::move(connection);
        readOnlyReason_ = std::move(readOnlyReason);
    }
    void Close()
    {
        connection_.reset();
        readOnlyReason_.clear();
    }

private:
    std::unique_ptr<SqlConnection> connection_;
    std::string readOnlyReason_;
};

} // namespace almanest
