// The reminder rows of the open database (table rmdDat): reading them as TScheduleInfo, saving, deleting,
// the recycle bin, single columns and unused captions. Every change of a read-only database raises the
// ReadOnly ERemindDBError that says why.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "store/database/SqlValue.h"
#include "store/reminders/DatabaseSession.h"
#include "store/reminders/RemindDBObserver.h"
#include "store/reminders/RemindLaterRows.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace almanest {

class TReminderRows {
public:
    TReminderRows(DatabaseSession& session, const RemindDBObservers& observers)
        : session_(session), observers_(observers)
    {
    }

    // Adds what an older database lacks (the remind-later table, the index on the next alert). Called once
    // the database is open.
    void Prepare();

    // The reminder read last. Kind, SnoozeKind and SnoozeCount are not stored and keep their values.
    const TScheduleInfo& Current() const { return current_; }
    // Copies a row of a query on rmdDat that selects every column ("select * from rmdDat") into Current.
    void ReadRecord(const SqlStatement& row);

    // Read the row into Current, with its pending remind-later moment, and copy it to `info`. Raise
    // "没有找到指定的记录！" when there is none.
    void ReadReminderById(int32_t id, TScheduleInfo& info);
    // The first row (in ID order) whose caption is exactly `caption`.
    void ReadReminderByCaption(const std::string& caption, TScheduleInfo& info);
    // Every row in ID order with its pending remind-later moment, read in one pass (Current is not touched).
    std::vector<TScheduleInfo> ReadAllReminders();
    // The rows whose next alert lies before `end` (those without one too) and those with a remind-later
    // moment, in ID order, read as ReadAllReminders reads them. Every other row alerts on a later day.
    std::vector<TScheduleInfo> ReadRemindersAlertingBefore(TDateTime end);
    // Of those rows, the ones that alert until confirmed (isOverdueRemind). Many rows may alert before today
    // (at the first start of a day, until the day's moved-on alerts are stored); these are few.
    std::vector<TScheduleInfo> ReadOverdueRemindersAlertingBefore(TDateTime end);

    // Writes the reminder as a new row (its ID is filled in) or over the row of its ID. A row that has
    // vanished is not written and the result is false; errors of the engine are raised. The pending
    // remind-later moment (isSnooze) is stored with it. A finished reminder moves to the recycle bin when the
    // user's setting says so (the caller's record changes too), once no remind-later is pending.
    bool SaveReminder(bool append, TScheduleInfo& info);
    // Writes each reminder over the row of its ID, all in one transaction: either every row is written or,
    // when the engine raises, none. Rows that have vanished are skipped (their IDs go to `vanished` when
    // given). Returns how many were written.
    int SaveReminders(const std::vector<TScheduleInfo*>& infos, std::vector<int32_t>* vanished = nullptr);

    // Delete the row for good, or move it into the recycle bin; raise "没有找到指定的记录！" when there is
    // none.
    void DeleteReminder(int32_t id);
    void MoveToRecycleBin(int32_t id);
    // The same for many rows in one transaction: either all of them are deleted or moved or, when the engine
    // raises ("删除记录失败：" and its message), none. IDs without a row are skipped. The observers hear of
    // the batch once. Returns the IDs deleted or moved, in the order given.
    std::vector<int32_t> DeleteReminders(const std::vector<int32_t>& ids);
    std::vector<int32_t> MoveRemindersToRecycleBin(const std::vector<int32_t>& ids);
    void EmptyRecycleBin();
    bool HasRecycledReminders();

    // Sets one column of one row. The name must be one of the table's columns besides ID; the value is
    // bound. Raises "Not found record by id!" when there is no such row.
    void SetFieldById(int32_t id, const std::string& fieldName, const SqlValue& value);

    // `caption` (or "新提醒" when empty), with the first number appended that makes it unused; one query.
    std::string UniqueCaption(const std::string& caption);
    // Every caption of the table, for finding unused captions for a batch of new reminders (UniqueCaptions).
    std::unordered_set<std::string> CaptionsInUse();

    // Makes `info` a new reminder of the root group under an unused caption, due `count` units from now
    // (1 minutes, 2 hours: at that moment; 3 days, 4 weeks, 5 calendar months: on that day, without a time),
    // with `text` as its note when not empty, and stores it (its ID is filled in). Any other unit stores
    // nothing and leaves ID 0.
    void QuickReminder(const std::string& caption, int count, int unit, const std::string& text,
                       TScheduleInfo& info);

    // [system] DeleteToRecyleOnFinished of the user's settings.
    void SetDeleteToRecycleOnFinished(bool on) { deleteToRecycleOnFinished_ = on; }

private:
    void ApplyFinishedRule(TScheduleInfo& info) const;
    bool ReadFirst(SqlStatement& select);
    void RequireRow(int32_t id);
    TScheduleInfo StoredReminder(int32_t id);
    std::vector<TScheduleInfo> StoredReminders(const std::vector<int32_t>& ids);
    // Runs the prepared statement once for each ID (bound to the parameter); the IDs of the runs that changed
    // a row are returned.
    std::vector<int32_t> ChangedRows(SqlStatement& statement, int idParameter,
                                     const std::vector<int32_t>& ids);
    std::vector<TScheduleInfo> ReadReminders(SqlStatement& select, std::size_t expectedRows = 0);

    DatabaseSession& session_;
    const RemindDBObservers& observers_;
    TRemindLaterRows later_{session_};
    TScheduleInfo current_;
    bool deleteToRecycleOnFinished_ = false;
};

} // namespace almanest
