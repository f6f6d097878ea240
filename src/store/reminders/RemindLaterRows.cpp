// The remind-later moments of the open database (table rmdLater).
#include "store/reminders/RemindLaterRows.h"

#include "store/database/SqlError.h"

namespace almanest {
namespace {

// Keeps one stored moment per reminder ID in a table of its own and lays it over records read from
// the reminder table. Prepare must run first, since it settles whether the table exists and fills
// ids_ through LoadIds. A reminder outside ids_ then costs no query when it is read or removed.
// All statements run on the session's connection, so they join a transaction the caller has open
// there.
constexpr char kTable[] = "rmdLater";

} // namespace

void TRemindLaterRows::Prepare()
{
    SqlConnection& db = session_.Connection();
    if (!db.HasTable(kTable)) {
        try {
            db.Execute("CREATE TABLE rmdLater (ID INTEGER PRIMARY KEY, Moment REAL NOT NULL)");
        } catch (const ESqlError&) {
            // A database that cannot be written works on without the moments of earlier runs.
        }
    }
    // Asked again instead of assumed, because the CREATE above may have failed; callers then leave
    // rmdLater out of their SQL.
    tableExists_ = db.HasTable(kTable);
    LoadIds();
}

void TRemindLaterRows::LoadIds()
{
    // Cleared before the table check, so no ID of an earlier load survives when the table is
    // missing.
    ids_.clear();
    if (!tableExists_) {
        return;
    }
    auto select = session_.Connection().Prepare("SELECT ID FROM rmdLater");
    while (select.Step()) {
        ids_.insert(static_cast<int32_t>(select.ReadInteger(0)));
    }
}

void TRemindLaterRows::ApplyTo(TScheduleInfo& info)
{
    if (!ids_.contains(info.ID)) {
        return;
    }
    auto select = session_.Connection().Prepare("SELECT Moment FROM rmdLater WHERE ID = ?");
    select.Bind(1, info.ID);
    if (select.Step()) {
        info.isSnooze = true;
        info.NextAdvanceTrigger = select.ReadFloat(0);
    }
}

void TRemindLaterRows::ApplyTo(std::vector<TScheduleInfo>& infos)
{
    if (infos.empty() || ids_.empty()) {
        return;
    }
    // One pass over the table serves the whole list, instead of one query per reminder.
    std::unordered_map<int32_t, TDateTime> moments;
    auto select = session_.Connection().Prepare("SELECT ID, Moment FROM rmdLater");
    while (select.Step()) {
        moments.emplace(static_cast<int32_t>(select.ReadInteger(0)), select.ReadFloat(1));
    }
    for (TScheduleInfo& info : infos) {
        const auto found = moments.find(info.ID);
        if (found != moments.end()) {
            info.isSnooze = true;
            info.NextAdvanceTrigger = found->second;
        }
    }
}

void TRemindLaterRows::Write(const TScheduleInfo& info)
{
    if (!info.isSnooze) {
        Remove(info.ID);
        return;
    }
    // ID is the primary key, so a second moment for the same reminder replaces the first instead
    // of failing.
    auto insert = session_.Connection().Prepare("INSERT OR REPLACE INTO rmdLater (ID, Moment) VALUES (?, ?)");
    insert.Bind(1, info.ID).Bind(2, info.NextAdvanceTrigger).Run();
    ids_.insert(info.ID);
}

void TRemindLaterRows::Remove(int32_t id)
{
    if (!ids_.contains(id)) {
        return;
    }
    session_.Connection().Prepare("DELETE FROM rmdLater WHERE ID = ?").Bind(1, id).Run();
    ids_.erase(id);
}

void TRemindLaterRows::Remove(const std::vector<int32_t>& ids)
{
    if (ids_.empty()) {
        return;
    }
    auto remove = session_.Connection().Prepare("DELETE FROM rmdLater WHERE ID = ?");
    for (const int32_t id : ids) {
        if (ids_.contains(id)) {
            remove.Bind(1, id).Run();
            remove.Reset();
        }
    }
}

void TRemindLaterRows::RemoveOrphans()
{
    if (ids_.empty()) {
        return;
    }
    // Orphans are found by their absence from rmdDat, so the reminder rows must be deleted first.
    session_.Connection().Execute("DELETE FROM rmdLater WHERE ID NOT IN (SELECT ID FROM rmdDat)");
    LoadIds();
}

} // namespace almanest
