// The reminder rows of the open database (table rmdDat): reading them as TScheduleInfo, saving, deleting,
// the recycle bin, single columns and unused captions.
#pragma once

#include "foundation/lkSchedule.h"
#include "store/DatabaseSession.h"
#include "store/RemindDBObserver.h"
#include "store/SqlValue.h"

#include <cstdint>
#include <string>

namespace almanest {

class TReminderRows {
public:
    TReminderRows(DatabaseSession& session, const RemindDBObservers& observers)
        : session_(session), observers_(observers)
    {
    }

    // The reminder read last. Kind and the remind-later fields are not stored and keep their values.
    const TScheduleInfo& Current() const { return current_; }
    // Copies a row of a query on rmdDat that selects every column ("select * from rmdDat") into Current.
    void ReadRecord(const SqlStatement& row);

    // Read the row into Current and copy it to `info`. Raise "没有找到指定的记录！" when there is none.
    void ReadReminderById(int32_t id, TScheduleInfo& info);
    // The first row (in ID order) whose caption is exactly `caption`.
    void ReadReminderByCaption(const std::string& caption, TScheduleInfo& info);

    // Writes the reminder as a new row (its ID is filled in) or over the row of its ID. A row that has
    // vanished is not written and the result is false; errors of the engine are raised. A finished reminder
    // moves to the recycle bin when the user's setting says so (the caller's record changes too).
    bool SaveReminder(bool append, TScheduleInfo& info);

    void DeleteReminder(int32_t id);
    void MoveToRecycleBin(int32_t id);
    void EmptyRecycleBin();
    bool HasRecycledReminders();

    // Sets one column of one row. The name must be one of the table's columns besides ID; the value is
    // bound. Raises "Not found record by id!" when there is no such row.
    void SetFieldById(int32_t id, const std::string& fieldName, const SqlValue& value);

    // `caption` (or "新提醒" when empty), with the first number appended that makes it unused.
    std::string UniqueCaption(const std::string& caption);

    // [system] DeleteToRecyleOnFinished of the user's settings.
    void SetDeleteToRecycleOnFinished(bool on) { deleteToRecycleOnFinished_ = on; }

private:
    bool ReadFirst(SqlStatement& select);
    bool CaptionInUse(const std::string& caption);
    void RequireRow(int32_t id);
    TScheduleInfo StoredReminder(int32_t id);

    DatabaseSession& session_;
    const RemindDBObservers& observers_;
    TScheduleInfo current_;
    bool deleteToRecycleOnFinished_ = false;
};

} // namespace almanest
