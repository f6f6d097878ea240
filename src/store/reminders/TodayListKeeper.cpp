// Today's list of due reminders, kept in step with the reminder table.
#include "store/reminders/TodayListKeeper.h"

#include "foundation/settings/AppPaths.h"
#include "foundation/threads/ParallelFor.h"
#include "store/reminders/RemindDBError.h"
#include "store/reminders/RemindType.h"

#include <algorithm>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_set>

namespace almanest {
namespace {

// Fewer rows than this to recompute are not worth a thread of their own.
constexpr std::size_t kRecomputeRowsPerThread = 2048;

// Zero stands for "no moment given".
TDateTime MomentOrNow(TDateTime now)
{
    return now == 0 ? Now() : now;
}

// A remind-later moment that has not come yet is kept as the user chose it.
bool HasPendingRemindLater(const TScheduleInfo& info, TDateTime now)
{
    // A moment equal to now still counts as pending.
    return info.isSnooze && info.NextAdvanceTrigger >= now;
}

bool MoveOn(TScheduleInfo& record, const TTodayEntryMove& move)
{
    return move.alerted ? MoveOnAfterAlert(record, move.base) : UpdateNextTrigger(record, move.base);
}

// Sets a flag for the life of the object and then gives it back its previous value.
class FlagScope {
public:
    // Scopes nest: RefreshToday sets storing_ and StoreAll sets it again inside. Restoring the
    // previous value, not false, keeps the flag on until the outer scope ends.
    explicit FlagScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = previous_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool previous_;
};

} // namespace

// With now at 45000.6 the day is 45000: an alert from 45000.0 up to, but not including, 45001 is
// due today. One at 44999.9 belongs only if the reminder needs confirmation or has a remind-later.
// An alert of 0 means none, and the test for alert > 0 keeps it from counting as overdue.
bool BelongsInTodayList(const TScheduleInfo& info, TDateTime now)
{
    if (info.Parent == static_cast<uint32_t>(kRecycleBinGroupId)) {
        return false;
    }
    const TDateTime day = DateOf(now);
    const TDateTime alert = info.NextAdvanceTrigger;
    const bool dueToday = day <= alert && alert < day + 1;
    const bool overdue = (info.isOverdueRemind || info.isSnooze) && alert > 0 && alert < day;
    return dueToday || overdue;
}

void TTodayListKeeper::RefreshToday(TDateTime now)
{
    FlagScope refreshing(refreshingToday_);
    // While this is set, RemindersSaved only takes records out of unsaved_ and leaves the list
    // alone, which is being rebuilt here.
    FlagScope storing(storing_);
    // From the start of the second: an occurrence at that very second is still ahead of the loop.
    now = SecondsToDateTime(DateTimeToSeconds(MomentOrNow(now)));
    WriteLog("Refresh Today All Remind");
    // A row whose alert lies on a later day neither changes by a recompute nor belongs to the day. An unsaved
    // change is a later alert of a row that alerted before: its row is among those read.
    std::vector<TScheduleInfo> rows = reminders_.ReadRemindersAlertingBefore(DateOf(now) + 1);
    // Must precede the recompute: for these rows the table holds an older state than unsaved_ or
    // held_, and moving on from it would lose the newer one.
    OverlayUnsaved(rows);
    ClearToday();
    // Rows that need confirmation keep their old alert until they fire, and a remind-later its moment.
    // A new day moves on thousands of rows at once; each is worked out on its own copy, side by side.
    std::vector<char> moved(rows.size(), 0);
    // Each index writes only its own row and its own element of moved. The elements are chars
    // because a vector<bool> packs neighbouring flags into shared bytes, which threads must not
    // write at the same time.
    ParallelFor(rows.size(), kRecomputeRowsPerThread, [&](std::size_t i) {
        TScheduleInfo& row = rows[i];
        moved[i] = !row.isOverdueRemind && !row.isSnooze && UpdateNextTrigger(row, now);
    });
    std::vector<TScheduleInfo*> changed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (moved[i] == 0) {
            continue;
        }
        // A held alert's row still waits for its actions to start.
        if (held_.contains(rows[i].ID)) {
            held_[rows[i].ID] = rows[i];
        } else {
            changed.push_back(&rows[i]);
        }
    }
    // Stored before the list is filled, so that rows found to have vanished are not shown. When
    // the store is put off this is empty, and StorePendingSlice removes such entries later.
    const std::vector<int32_t> vanishedIds = StoreNowOrLater(changed);
    const std::unordered_set<int32_t> vanished(vanishedIds.begin(), vanishedIds.end());
    for (const TScheduleInfo& row : rows) {
        if (!vanished.contains(row.ID) && BelongsInTodayList(row, now)) {
            Append(row);
        }
    }
    WriteLog("Set Info Count:" + std::to_string(changed.size()));
}

// Up to sliceRows_ records are written at once, and a larger batch is queued whole in unsaved_.
// The queued case returns no vanished IDs because nothing has been written yet.
std::vector<int32_t> TTodayListKeeper::StoreNowOrLater(const std::vector<TScheduleInfo*>& infos)
{
    if (infos.size() <= sliceRows_) {
        return StoreAll(infos);
    }
    StoreLater(infos);
    return {};
}

void TTodayListKeeper::StoreLater(const std::vector<TScheduleInfo*>& infos)
{
    // Read before the loop fills unsaved_: pendingStore_ is called only when the queue goes from
    // empty to filled, not for each addition. During a failure it is not called, as
    // StorePendingSlice would do nothing then.
    const bool waiting = !unsaved_.empty();
    for (const TScheduleInfo* info : infos) {
        unsaved_[info->ID] = *info;
    }
    if (!waiting && !failing_ && pendingStore_) {
        pendingStore_();
    }
}

void TTodayListKeeper::ForgetStoredStarts()
{
    // The log may be cleared only once nothing is unsaved; until then it can hold the only lasting
    // trace of an alert whose actions have run.
    if (unsaved_.empty() && !firedLog_.IsClear()) {
        firedLog_.Clear();
    }
}

void TTodayListKeeper::Hold(const TScheduleInfo& info)
{
    // Taken out of unsaved_ so that no slice stores the moved-on alert before its actions have
    // started.
    unsaved_.erase(info.ID);
    held_[info.ID] = info;
}

void TTodayListKeeper::Release(int32_t id)
{
    held_.erase(id);
    firedLog_.Withdraw(id);
}

// Ends the hold that RefreshTodayEntries began. Once the start is in the log, the row can wait for
// a later slice: should the program end first, AttachFiredAlertLog applies the logged state at the
// next attach. An ID that is not held, for instance because a newer save released it, is ignored.
void TTodayListKeeper::ActionsRun(int32_t id)
{
    const auto found = held_.find(id);
    if (found == held_.end()) {
        return;
    }
    // Moved out first, since erase destroys the element.
    TScheduleInfo record = std::move(found->second);
    held_.erase(found);
    if (firedLog_.Append(TFiredState::Of(record))) {
        StoreLater({&record});
        return;
    }
    // Without the log the row is stored at once.
    for (const int32_t vanished : StoreAll({&record})) {
        RemoveFromToday(vanished);
    }
}

// Brings the table up to date with alerts whose actions had run but whose rows were not stored.
// Each logged state is applied to the row as it stands now, and all rows are then written in one
// batch.
void TTodayListKeeper::AttachFiredAlertLog(const std::filesystem::path& databaseFile)
{
    firedLog_.Attach(databaseFile);
    std::vector<TScheduleInfo> rows;
    for (const auto& [id, state] : firedLog_.Read()) {
        TScheduleInfo row;
        try {
            reminders_.ReadReminderById(id, row);
        } catch (const ERemindDBError& error) {
            // A missing row is told apart only by its message. Such a reminder has been deleted
            // and its log entry is skipped; any other error goes on to the caller.
            if (std::string_view(error.what()) != SRecordNotFound) {
                throw;
            }
            continue;
        }
        state.ApplyTo(row);
        rows.push_back(std::move(row));
    }
    if (!rows.empty()) {
        std::vector<TScheduleInfo*> pointers;
        for (TScheduleInfo& row : rows) {
            pointers.push_back(&row);
        }
        StoreAll(pointers);
        WriteLog("Stored " + std::to_string(rows.size()) + " reminders whose actions had run");
    }
    // A failed StoreAll leaves its records in unsaved_, and then the log must stay for the next
    // attempt.
    if (unsaved_.empty()) {
        firedLog_.Clear();
    }
}

// Writes at most sliceRows_ records and returns true while more are waiting, so the caller knows
// to call again. With slices of 500 and 1200 waiting records, three successful calls write 500,
// 500 and 200 and return true, true and false. After a failure it does nothing until
// RetryUnsavedChanges succeeds.
bool TTodayListKeeper::StorePendingSlice()
{
    if (failing_ || unsaved_.empty()) {
        return false;
    }
    // Copies: every stored record is taken out of unsaved_ while the store reports it.
    std::vector<TScheduleInfo> slice;
    for (auto it = unsaved_.begin(); it != unsaved_.end() && slice.size() < sliceRows_; ++it) {
        slice.push_back(it->second);
    }
    std::vector<TScheduleInfo*> pointers;
    for (TScheduleInfo& record : slice) {
        pointers.push_back(&record);
    }
    // A vanished row can never be written; left in unsaved_, it would be picked again by the next
    // slice.
    for (const int32_t id : StoreAll(pointers)) {
        unsaved_.erase(id);
        RemoveFromToday(id);
    }
    ForgetStoredStarts();
    return !failing_ && !unsaved_.empty();
}

// Writes everything waiting in one transaction and returns whether nothing is left unsaved. It
// calls SaveReminders directly instead of StoreAll, so another failure is only logged: unsaved_
// and failing_ stay as they are and writeFailed_ is not called again.
bool TTodayListKeeper::RetryUnsavedChanges()
{
    if (unsaved_.empty()) {
        return true;
    }
    // Copies: every stored record is taken out of unsaved_ while the store still reports it.
    std::vector<TScheduleInfo> records;
    for (const auto& [id, record] : unsaved_) {
        records.push_back(record);
    }
    std::vector<TScheduleInfo*> pointers;
    for (TScheduleInfo& record : records) {
        pointers.push_back(&record);
    }
    FlagScope storing(storing_);
    try {
        reminders_.SaveReminders(pointers);
    } catch (const std::exception& error) {
        WriteLog(std::string("Store the reminders again failed: ") + error.what(), llError);
        return false;
    }
    // Counts the copies, because unsaved_ may already have been emptied by the store's reports.
    WriteLog("Stored " + std::to_string(records.size()) + " reminders that could not be stored before");
    // Also drops the records whose rows have vanished and were skipped.
    unsaved_.clear();
    failing_ = false;
    ForgetStoredStarts();
    return true;
}

// Looks where the newest state can be, in this order: today's list, the held alerts, the unsaved
// changes and last the table, which may lag behind the other three. Returns nullopt only when the
// table has no such row either.
std::optional<TScheduleInfo> TTodayListKeeper::CurrentRecord(int32_t id)
{
    if (const RScheduleInfo* entry = Find(id)) {
        return TScheduleInfo(*entry);
    }
    if (const auto held = held_.find(id); held != held_.end()) {
        return held->second;
    }
    const auto unsaved = unsaved_.find(id);
    if (unsaved != unsaved_.end()) {
        return unsaved->second;
    }
    try {
        TScheduleInfo info;
        reminders_.ReadReminderById(id, info);
        return info;
    } catch (const ERemindDBError& error) {
        if (std::string_view(error.what()) != SRecordNotFound) {
            throw;
        }
        return std::nullopt;
    }
}

void TTodayListKeeper::KeepUnsaved(const std::vector<TScheduleInfo*>& infos, const std::exception& error)
{
    for (const TScheduleInfo* info : infos) {
        unsaved_[info->ID] = *info;
    }
    WriteLog(std::string("Store the reminders failed: ") + error.what(), llError);
    // writeFailed_ is called once per run of failures, as failing_ stays set until a retry
    // succeeds. It is set before the call, so a store that fails inside the callback does not call
    // it again.
    if (!failing_) {
        failing_ = true;
        if (writeFailed_) {
            writeFailed_(error.what());
        }
    }
}

// Queues the records without treating this as a failure: failing_ is left alone and neither
// writeFailed_ nor pendingStore_ is called.
void TTodayListKeeper::KeepUntilClose(const std::vector<TScheduleInfo*>& infos)
{
    for (const TScheduleInfo* info : infos) {
        unsaved_[info->ID] = *info;
    }
}

void TTodayListKeeper::MarkSaved(int32_t id)
{
    unsaved_.erase(id);
}

void TTodayListKeeper::OverlayUnsaved(std::vector<TScheduleInfo>& rows)
{
    if (unsaved_.empty() && held_.empty()) {
        return;
    }
    // Both maps are rebuilt from the rows just read, so a record whose row is no longer among them
    // is dropped. If an ID is both held and unsaved, the held state wins and the unsaved one goes.
    std::map<int32_t, TScheduleInfo> stillThere;
    std::map<int32_t, TScheduleInfo> stillHeld;
    for (TScheduleInfo& row : rows) {
        if (const auto held = held_.find(row.ID); held != held_.end()) {
            row = held->second;
            stillHeld.insert(*held);
        } else if (const auto unsaved = unsaved_.find(row.ID); unsaved != unsaved_.end()) {
            row = unsaved->second;
            stillThere.insert(*unsaved);
        }
    }
    unsaved_ = std::move(stillThere);
    held_ = std::move(stillHeld);
}

void TTodayListKeeper::RefreshTodayItem(int32_t index, TDateTime now)
{
    if (RScheduleInfo* entry = list_.Get(index)) {
        RefreshTodayEntries({{entry, MomentOrNow(now)}});
    }
}

void TTodayListKeeper::RefreshTodayEntries(const std::vector<TTodayEntryMove>& moves)
{
    // Here a reminder that needs confirmation is recomputed too: it has just fired or been handled.
    std::vector<TScheduleInfo> current;
    // The reservation is required, not just faster: changed keeps pointers into current, and a
    // reallocation would leave them dangling.
    current.reserve(moves.size());
    std::vector<TScheduleInfo*> changed;
    for (const TTodayEntryMove& move : moves) {
        TScheduleInfo& record = current.emplace_back(*move.entry);
        WriteLog("Refresh Today Special Remind:" + record.Caption);
        // A pending remind-later counts as changed so that it gets stored, but the short circuit
        // keeps MoveOn from replacing its moment.
        const bool triggersChanged = HasPendingRemindLater(record, move.base) || MoveOn(record, move);
        // A held record is left out of the store, yet it stays in current, so the list below still
        // shows its new alert.
        if (move.held) {
            Hold(record);
            continue;
        }
        // A newer state of the reminder supersedes its alert still held.
        held_.erase(record.ID);
        if (triggersChanged) {
            changed.push_back(&record);
        }
    }
    const std::vector<int32_t> vanishedIds = StoreNowOrLater(changed);
    const std::unordered_set<int32_t> vanished(vanishedIds.begin(), vanishedIds.end());
    // The list is touched only after storing, so the entry pointers in moves are still valid here.
    // current[i] belongs to moves[i], and each is judged by its own base moment.
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (!vanished.contains(current[i].ID) && BelongsInTodayList(current[i], moves[i].base)) {
            Replace(moves[i].entry, current[i]);
        } else {
            Remove(moves[i].entry);
        }
    }
}

// Takes a changed reminder into the list. One already listed is recomputed even if it needs
// confirmation; one not listed keeps its alert in that case, so an overdue alert still gets to
// fire.
void TTodayListKeeper::RefreshTodaySpecial(const TScheduleInfo& info, TDateTime now)
{
    now = MomentOrNow(now);
    if (RScheduleInfo* entry = Find(info.ID)) {
        // The entry must take the new values first, because RefreshTodayEntries works from a copy
        // of the entry.
        Replace(entry, info);
        RefreshTodayEntries({{entry, now}});
        return;
    }
    TScheduleInfo current = info;
    WriteLog("Refresh Today Special Remind New:" + current.Caption);
    bool rowExists = true;
    if (HasPendingRemindLater(current, now)) {
        rowExists = Store(current);
    } else if (!current.isOverdueRemind && UpdateNextTrigger(current, now)) {
        rowExists = Store(current);
    }
    // Tested after storing, since SaveReminder may move a finished reminder to the recycle bin and
    // change the record with it.
    if (rowExists && BelongsInTodayList(current, now)) {
        Append(current);
    }
}

void TTodayListKeeper::RemoveFromToday(int32_t id)
{
    if (RScheduleInfo* entry = Find(id)) {
        Remove(entry);
    }
}

// The first loop runs for the keeper's own stores too, and this is how written records leave
// unsaved_. The rest is for saves made elsewhere; during its own stores the calling method updates
// the list itself.
void TTodayListKeeper::RemindersSaved(const std::vector<TScheduleInfo>& infos)
{
    for (const TScheduleInfo& info : infos) {
        MarkSaved(info.ID);
    }
    if (storing_) {
        return;
    }
    const TDateTime now = Now();
    for (const TScheduleInfo& info : infos) {
        // The saved state replaces a held alert, and withdrawing its logged start keeps a later
        // replay from applying the older state over it.
        Release(info.ID);
        FollowSaved(info, now);
    }
}

// Takes the record as saved, without recomputing its alert, and replaces, removes or adds the
// entry by whether it is listed and whether it belongs there now.
void TTodayListKeeper::FollowSaved(const TScheduleInfo& info, TDateTime now)
{
    const bool due = BelongsInTodayList(info, now);
    RScheduleInfo* entry = Find(info.ID);
    if (entry != nullptr && due) {
        Replace(entry, info);
    } else if (entry != nullptr) {
        Remove(entry);
    } else if (due) {
        Append(info);
    }
}

// Clears every trace of the IDs: unsaved change, held alert, logged start and list entry. No
// storing_ check is made, as a deleted reminder must go in any case.
void TTodayListKeeper::RemindersDeleted(const std::vector<int32_t>& ids)
{
    for (const int32_t id : ids) {
        MarkSaved(id);
        Release(id);
        RemoveFromToday(id);
    }
}

// False means only that the row has vanished. A failed or postponed write returns true, because
// the record waits in unsaved_ and the reminder should stay in the list.
bool TTodayListKeeper::Store(TScheduleInfo& info)
{
    if (keepingUntilClose_) {
        KeepUntilClose({&info});
        return true;
    }
    FlagScope storing(storing_);
    try {
        return reminders_.SaveReminder(false, info);
    } catch (const std::exception& error) {
        KeepUnsaved({&info}, error);
        return true;
    }
}

std::vector<int32_t> TTodayListKeeper::StoreAll(const std::vector<TScheduleInfo*>& infos)
{
    if (keepingUntilClose_) {
        KeepUntilClose(infos);
        return {};
    }
    FlagScope storing(storing_);
    std::vector<int32_t> vanished;
    try {
        reminders_.SaveReminders(infos, &vanished);
    } catch (const std::exception& error) {
        // SaveReminders writes all or nothing, so after an error the whole batch is kept.
        KeepUnsaved(infos, error);
    }
    return vanished;
}

RScheduleInfo* TTodayListKeeper::Find(int32_t id) const
{
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second;
}

void TTodayListKeeper::Append(const TScheduleInfo& info)
{
    RScheduleInfo* entry = list_.Add();
    *entry = info;
    // The first entry of an ID is the one found, as a walk from the front would find it.
    byId_.emplace(info.ID, entry);
    // Added after the entry has its values, since the index reads the alert and Enabled from it.
    alerts_.Add(entry);
}

void TTodayListKeeper::Replace(RScheduleInfo* entry, const TScheduleInfo& info)
{
    *entry = info;
    // Files the entry under its new alert at its old place. byId_ needs no change because callers
    // pass a record of the same ID.
    alerts_.Update(entry);
}

void TTodayListKeeper::Remove(RScheduleInfo* entry)
{
    const auto found = byId_.find(entry->ID);
    // With two entries of one ID, byId_ may point to the other one, which must stay findable.
    if (found != byId_.end() && found->second == entry) {
        byId_.erase(found);
    }
    alerts_.Remove(entry);
    // Last, after both lookups have let go of the pointer, so neither is left pointing to a
    // removed entry.
    list_.Remove(entry);
}

void TTodayListKeeper::ClearToday()
{
    // The lookups hold pointers into list_, so they are emptied before it.
    byId_.clear();
    alerts_.Clear();
    list_.Clear();
}

} // namespace almanest
