// The reminder rows of the open database (table rmdDat).
#include "store/reminders/ReminderRows.h"

#include "foundation/calendar/DateArithmetic.h"
#include "store/database/SqlError.h"
#include "store/database/SqlTransaction.h"
#include "store/reminders/RemindDBError.h"
#include "store/reminders/RemindType.h"
#include "store/reminders/ReminderColumns.h"
#include "store/reminders/UniqueCaptions.h"

#include <algorithm>

namespace almanest {
namespace {

// Reads, writes, deletes and recycles the reminder rows, building its SQL from the shared column
// list so that text, bound values and read positions agree. A save stores the row and its
// remind-later moment and then tells the observers; operations on several rows tell them after one
// transaction is committed. The list reads lay the remind-later moments over the records through
// later_, so Prepare must have run before them. ReadRecord and the reads by ID or caption leave
// their result in current_ too.
std::string ColumnList()
{
    std::string list;
    for (const auto& column : ReminderDataColumns()) {
        list += (list.empty() ? "" : ", ") + std::string(column.Name);
    }
    return list;
}

std::string InsertSql()
{
    std::string placeholders;
    // One mark per column, so parameter n is column n of ColumnList; ID is left out and the engine
    // assigns it.
    for (std::size_t i = 0; i < ReminderDataColumns().size(); ++i) {
        placeholders += i == 0 ? "?" : ", ?";
    }
    return "INSERT INTO rmdDat (" + ColumnList() + ") VALUES (" + placeholders + ")";
}

std::string SelectAllSql()
{
    return "SELECT ID, " + ColumnList() + " FROM rmdDat ORDER BY ID";
}

// Rows whose next alert lies before the bound value, and rows with a remind-later moment.
std::string AlertingBeforeCondition(bool withRemindLater)
{
    // The outer parentheses keep the OR together when another condition is joined with AND, as the
    // overdue query does. rmdLater is named only when it exists, because preparing a statement on
    // a missing table fails. Either way there is one parameter to bind.
    return std::string("(NextAdvanceTrigger < ?") +
           (withRemindLater ? " OR ID IN (SELECT ID FROM rmdLater)" : "") + ")";
}

std::string SelectAlertingBeforeSql(bool withRemindLater)
{
    return "SELECT ID, " + ColumnList() + " FROM rmdDat WHERE " + AlertingBeforeCondition(withRemindLater) +
           " ORDER BY ID";
}

std::string CountAlertingBeforeSql(bool withRemindLater)
{
    return "SELECT COUNT(*) FROM rmdDat WHERE " + AlertingBeforeCondition(withRemindLater);
}

std::string SelectOverdueAlertingBeforeSql(bool withRemindLater)
{
    return "SELECT ID, " + ColumnList() + " FROM rmdDat WHERE isOverdueRemind <> 0 AND " +
           AlertingBeforeCondition(withRemindLater) + " ORDER BY ID";
}

std::string UpdateSql()
{
    std::string assignments;
    for (const auto& column : ReminderDataColumns()) {
        // The columns take parameters 1 to 31 in list order, which leaves 32 for the ID.
        assignments += (assignments.empty() ? "" : ", ") + std::string(column.Name) + " = ?";
    }
    return "UPDATE rmdDat SET " + assignments + " WHERE ID = ?";
}

// Binds the 31 columns besides ID from 1 on; the next free parameter number is returned.
int BindReminder(SqlStatement& statement, const TScheduleInfo& info)
{
    int index = 1;
    for (const auto& column : ReminderDataColumns()) {
        statement.Bind(index++, ColumnValue(info, column));
    }
    return index;
}

// Engine errors of the delete operations reach the caller under the message the windows show.
template <typename Work> void AsDeleteFailure(Work work)
{
    // Only engine errors are reworded; others pass unchanged. The work's own SqlTransaction has
    // already gone out of scope when the handler runs, and the new error skips the observer calls
    // that follow in the caller.
    try {
        work();
    } catch (const ESqlError& error) {
        throw ERemindDBError(std::string(SDeleteRecordFailed) + error.what());
    }
}

// Copies the stored columns of a row that selects every column into the record.
void ReadRow(const SqlStatement& row, TScheduleInfo& info)
{
    info.ID = static_cast<int32_t>(row.ReadInteger("ID"));
    info.isSnooze = false; // until the remind-later table says otherwise
    for (const auto& column : ReminderDataColumns()) {
        // Looked up by name, so the column order behind a SELECT * does not matter; ReadRowInOrder
        // spares this lookup where the statement lists the columns itself.
        ReadColumn(info, column, row, row.ColumnIndex(column.Name));
    }
}

// Copies a row of SelectAllSql() into the record: ID first, then the columns in table order.
void ReadRowInOrder(const SqlStatement& row, TScheduleInfo& info)
{
    info.ID = static_cast<int32_t>(row.ReadInteger(0));
    int index = 1;
    for (const auto& column : ReminderDataColumns()) {
        ReadColumn(info, column, row, index++);
    }
}

// Writes the record over its row with a prepared UpdateSql(); false when there is no such row.
bool WriteOver(SqlConnection& db, SqlStatement& update, const TScheduleInfo& info)
{
    // BindReminder runs first, as the argument: it fills 1 to 31 and returns 32, where the ID then
    // goes.
    update.Bind(BindReminder(update, info), info.ID);
    update.Run();
    // Read before another statement can change the count. A matched row counts even when its
    // values stay the same, so 0 means the row is gone.
    const bool written = db.Changes() > 0;
    update.Reset();
    return written;
}

} // namespace

void TReminderRows::ReadRecord(const SqlStatement& row)
{
    ReadRow(row, current_);
}

bool TReminderRows::ReadFirst(SqlStatement& select)
{
    if (!select.Step()) {
        return false;
    }
    ReadRecord(select);
    return true;
}

void TReminderRows::ReadReminderById(int32_t id, TScheduleInfo& info)
{
    auto select = session_.Connection().Prepare("SELECT * FROM rmdDat WHERE ID = ?");
    select.Bind(1, id);
    // On a miss neither current_ nor info has been touched.
    if (!ReadFirst(select)) {
        throw ERemindDBError(SRecordNotFound);
    }
    later_.ApplyTo(current_);
    info = current_;
}

void TReminderRows::ReadReminderByCaption(const std::string& caption, TScheduleInfo& info)
{
    // Captions can repeat; the row with the lowest ID wins.
    auto select = session_.Connection().Prepare("SELECT * FROM rmdDat WHERE Caption = ? ORDER BY ID LIMIT 1");
    select.Bind(1, caption);
    if (!ReadFirst(select)) {
        throw ERemindDBError(SRecordNotFound);
    }
    info = current_;
}

void TReminderRows::Prepare()
{
    // Must come before the reads by alert time, which ask TableExists when they build their SQL.
    later_.Prepare();
    // The change of day reads only the rows that alert before the new day is over, through the shipped
    // schema's index on the alert; a file made without it gets it. A second index on the same column, made by
    // an earlier build, only doubled the cost of every write.
    if (!session_.IsReadOnly()) {
        try {
            session_.Connection().Execute("CREATE INDEX IF NOT EXISTS idxNextAdvanceTrigger ON rmdDat "
                                          "(NextAdvanceTrigger); DROP INDEX IF EXISTS rmdDatNextAlert");
        } catch (const ESqlError&) {
            // Without the index the same rows are found by reading the whole table.
        }
    }
}

std::vector<TScheduleInfo> TReminderRows::ReadAllReminders()
{
    auto select = session_.Connection().Prepare(SelectAllSql());
    return ReadReminders(select);
}

std::vector<TScheduleInfo> TReminderRows::ReadRemindersAlertingBefore(TDateTime end)
{
    const bool withRemindLater = later_.TableExists();
    // Counted first: at the first start of a day this is every row, and a vector grown row by row would move
    // and fault in its memory again at each doubling.
    auto count = session_.Connection().Prepare(CountAlertingBeforeSql(withRemindLater));
    count.Bind(1, end);
    const std::size_t rows = count.Step() ? static_cast<std::size_t>(count.ReadInteger(0)) : 0;
    auto select = session_.Connection().Prepare(SelectAlertingBeforeSql(withRemindLater));
    // The bound is exclusive: with the next midnight as end, an alert at that midnight is left
    // out. A row without an alert holds 0 and so is included.
    select.Bind(1, end);
    return ReadReminders(select, rows);
}

std::vector<TScheduleInfo> TReminderRows::ReadOverdueRemindersAlertingBefore(TDateTime end)
{
    auto select = session_.Connection().Prepare(SelectOverdueAlertingBeforeSql(later_.TableExists()));
    select.Bind(1, end);
    return ReadReminders(select);
}

std::vector<TScheduleInfo> TReminderRows::ReadReminders(SqlStatement& select, std::size_t expectedRows)
{
    std::vector<TScheduleInfo> reminders;
    reminders.reserve(expectedRows);
    while (select.Step()) {
        ReadRowInOrder(select, reminders.emplace_back());
    }
    later_.ApplyTo(reminders);
    return reminders;
}

void TReminderRows::ApplyFinishedRule(TScheduleInfo& info) const
{
    // A pending remind-later moment keeps a finished reminder in its group; a later save can move
    // it to the bin once isSnooze is off.
    if (info.Finished == 100 && deleteToRecycleOnFinished_ && !info.isSnooze) {
        info.Parent = kRecycleBinGroupId;
    }
}

bool TReminderRows::SaveReminder(bool append, TScheduleInfo& info)
{
    SqlConnection& db = session_.WritableConnection();
    // Runs before binding, because Parent is one of the written columns; the caller's record is
    // changed too.
    ApplyFinishedRule(info);
    if (append) {
        auto insert = db.Prepare(InsertSql());
        BindReminder(insert, info);
        insert.Run();
        // Set before later_.Write and the observers, which both use the ID to identify the
        // reminder.
        info.ID = static_cast<int32_t>(db.LastInsertId());
    } else {
        auto update = db.Prepare(UpdateSql());
        if (!WriteOver(db, update, info)) {
            return false;
        }
    }
    later_.Write(info);
    observers_.RemindersSaved({info});
    if (info.Parent == kRecycleBinGroupId) {
        observers_.RecycleBinChanged(true);
    }
    return true;
}

int TReminderRows::SaveReminders(const std::vector<TScheduleInfo*>& infos, std::vector<int32_t>* vanished)
{
    if (infos.empty()) {
        return 0;
    }
    SqlConnection& db = session_.WritableConnection();
    std::vector<TScheduleInfo> written;
    {
        SqlTransaction transaction(db);
        auto update = db.Prepare(UpdateSql());
        for (TScheduleInfo* info : infos) {
            ApplyFinishedRule(*info);
            if (WriteOver(db, update, *info)) {
                later_.Write(*info);
                written.push_back(*info);
            } else if (vanished != nullptr) {
                // A missing row does not stop the others; its ID is appended to whatever the
                // caller's list already holds.
                vanished->push_back(info->ID);
            }
        }
        transaction.Commit();
    }
    // Told only after the commit and outside the transaction's block, so a save that throws
    // reports nothing.
    observers_.RemindersSaved(written);
    const bool recycled = std::ranges::any_of(
        written, [](const TScheduleInfo& info) { return info.Parent == kRecycleBinGroupId; });
    if (recycled) {
        observers_.RecycleBinChanged(true);
    }
    return static_cast<int>(written.size());
}

TScheduleInfo TReminderRows::StoredReminder(int32_t id)
{
    // A separate record, so current_ keeps what the last read left there. With no such row it is
    // returned with its defaults.
    TScheduleInfo stored;
    auto select = session_.Connection().Prepare("SELECT * FROM rmdDat WHERE ID = ?");
    select.Bind(1, id);
    if (select.Step()) {
        ReadRow(select, stored);
        later_.ApplyTo(stored);
    }
    return stored;
}

std::vector<TScheduleInfo> TReminderRows::StoredReminders(const std::vector<int32_t>& ids)
{
    std::vector<TScheduleInfo> stored;
    stored.reserve(ids.size());
    auto select = session_.Connection().Prepare("SELECT ID, " + ColumnList() + " FROM rmdDat WHERE ID = ?");
    for (const int32_t id : ids) {
        select.Bind(1, id);
        // IDs without a row are skipped, so the result can be shorter than ids and positions need
        // not match.
        if (select.Step()) {
            ReadRowInOrder(select, stored.emplace_back());
        }
        select.Reset();
    }
    later_.ApplyTo(stored);
    return stored;
}

void TReminderRows::RequireRow(int32_t id)
{
    auto select = session_.Connection().Prepare("SELECT 1 FROM rmdDat WHERE ID = ?");
    select.Bind(1, id);
    if (!select.Step()) {
        throw ERemindDBError(SRecordNotFound);
    }
}

void TReminderRows::DeleteReminder(int32_t id)
{
    // The result is not used; an error thrown here comes before the one for a missing row.
    session_.WritableConnection();
    RequireRow(id);
    DeleteReminders({id});
}

void TReminderRows::MoveToRecycleBin(int32_t id)
{
    session_.WritableConnection();
    RequireRow(id);
    MoveRemindersToRecycleBin({id});
}

std::vector<int32_t> TReminderRows::ChangedRows(SqlStatement& statement, int idParameter,
                                                const std::vector<int32_t>& ids)
{
    std::vector<int32_t> changed;
    for (const int32_t id : ids) {
        // Other parameters keep what the caller bound once, such as Parent in a move. For the IDs
        // 5, 5 and a missing 9, a delete reports 5 once, as the second try finds nothing, while a
        // move reports 5 twice.
        statement.Bind(idParameter, id).Run();
        if (session_.Connection().Changes() > 0) {
            changed.push_back(id);
        }
        statement.Reset();
    }
    return changed;
}

std::vector<int32_t> TReminderRows::DeleteReminders(const std::vector<int32_t>& ids)
{
    SqlConnection& db = session_.WritableConnection();
    std::vector<int32_t> deleted;
    AsDeleteFailure([&] {
        SqlTransaction transaction(db);
        auto remove = db.Prepare("DELETE FROM rmdDat WHERE ID = ?");
        deleted = ChangedRows(remove, 1, ids);
        later_.Remove(deleted);
        transaction.Commit();
    });
    observers_.RemindersDeleted(deleted);
    // Sent even when nothing was deleted, with the bin's state asked anew, since the deleted rows
    // may have lain in the bin or elsewhere.
    observers_.RecycleBinChanged(HasRecycledReminders());
    return deleted;
}

std::vector<int32_t> TReminderRows::MoveRemindersToRecycleBin(const std::vector<int32_t>& ids)
{
    SqlConnection& db = session_.WritableConnection();
    std::vector<int32_t> moved;
    std::vector<TScheduleInfo> stored;
    AsDeleteFailure([&] {
        SqlTransaction transaction(db);
        auto move = db.Prepare("UPDATE rmdDat SET Parent = ? WHERE ID = ?");
        move.Bind(1, kRecycleBinGroupId);
        moved = ChangedRows(move, 2, ids);
        // Read under the transaction's lock: one lock for all the rows instead of one a row.
        stored = StoredReminders(moved);
        transaction.Commit();
    });
    observers_.RemindersSaved(stored);
    if (!moved.empty()) {
        observers_.RecycleBinChanged(true);
    }
    return moved;
}

void TReminderRows::EmptyRecycleBin()
{
    std::vector<int32_t> removed;
    SqlConnection& db = session_.WritableConnection();
    AsDeleteFailure([&] {
        SqlTransaction transaction(db);
        auto select = db.Prepare("SELECT ID FROM rmdDat WHERE Parent = ?");
        select.Bind(1, kRecycleBinGroupId);
        // The IDs must be collected before the delete, for the observers could not be told them
        // afterwards.
        while (select.Step()) {
            removed.push_back(static_cast<int32_t>(select.ReadInteger(0)));
        }
        db.Prepare("DELETE FROM rmdDat WHERE Parent = ?").Bind(1, kRecycleBinGroupId).Run();
        // After the delete, because orphans are recognised by having no row in rmdDat.
        later_.RemoveOrphans();
        transaction.Commit();
    });
    observers_.RemindersDeleted(removed);
    observers_.RecycleBinChanged(false);
}

bool TReminderRows::HasRecycledReminders()
{
    auto select = session_.Connection().Prepare("SELECT 1 FROM rmdDat WHERE Parent = ? LIMIT 1");
    select.Bind(1, kRecycleBinGroupId);
    return select.Step();
}

void TReminderRows::SetFieldById(int32_t id, const std::string& fieldName, const SqlValue& value)
{
    // Letter case does not matter here. ID is not among the data columns, so it cannot be changed
    // this way.
    const ReminderColumn* column = FindReminderColumn(fieldName);
    if (column == nullptr) {
        throw ERemindDBError(SUnknownField + fieldName);
    }
    SqlConnection& db = session_.WritableConnection();
    // The column name comes from the table's own list, never from the caller's text.
    auto update = db.Prepare("UPDATE rmdDat SET " + std::string(column->Name) + " = ? WHERE ID = ?");
    update.Bind(1, value).Bind(2, id).Run();
    if (db.Changes() == 0) {
        throw ERemindDBError(SNotFoundRecordById);
    }
    // Observers expect whole rows, so the reminder is read back rather than pieced together from
    // one value.
    observers_.RemindersSaved({StoredReminder(id)});
    // Moving a row in or out can fill or empty the bin. The string_view compares text, where two
    // char pointers would compare addresses.
    if (column->Name == std::string_view("Parent")) {
        observers_.RecycleBinChanged(HasRecycledReminders());
    }
}

std::unordered_set<std::string> TReminderRows::CaptionsInUse()
{
    std::unordered_set<std::string> captions;
    auto select = session_.Connection().Prepare("SELECT Caption FROM rmdDat");
    while (select.Step()) {
        captions.insert(select.ReadText(0));
    }
    return captions;
}

std::string TReminderRows::UniqueCaption(const std::string& caption)
{
    const std::string base = caption.empty() ? kNewReminderCaption : caption;
    // Only captions that start with the base can be the base with a number appended.
    std::unordered_set<std::string> taken;
    // instr matches the base as plain text, so % and _ in a caption are not wildcards as they
    // would be with LIKE.
    auto select = session_.Connection().Prepare("SELECT Caption FROM rmdDat WHERE instr(Caption, ?) = 1");
    select.Bind(1, base);
    while (select.Step()) {
        taken.insert(select.ReadText(0));
    }
    return UniqueCaptions(std::move(taken)).Find(base);
}

void TReminderRows::QuickReminder(const std::string& caption, int count, int unit, const std::string& text,
                                  TScheduleInfo& info)
{
    constexpr int kMinutes = 1, kHours = 2, kMonths = 5;
    // A record handed in again must not look stored when nothing is.
    info.ID = 0;
    InitScheduleInfo(info);
    info.Parent = kRootGroupId;
    info.Caption = UniqueCaption(caption);
    if (!text.empty()) {
        info.Descript = text;
        info.DescriptRich = text;
    }
    // With a unit outside 1 to 5 the record is filled in but not saved.
    if (unit < kMinutes || unit > kMonths) {
        return;
    }
    const TDateTime now = Now();
    // Minutes and hours count from the present moment, larger units from the start of today: 30
    // minutes at 10:15 gives 10:45 with a time, one month on 3 March gives 3 April without one.
    const bool atTime = unit == kMinutes || unit == kHours;
    info.isUseTime = atTime;
    info.StartTime = IncDateTimeUnit(count, unit, false, atTime ? now : DateOf(now));
    info.NextTrigger = info.StartTime;
    info.NextAdvanceTrigger = info.StartTime;
    SaveReminder(true, info);
}

} // namespace almanest
