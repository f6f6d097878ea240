// Keeps today's list of due reminders in step with the reminder table: rebuilds it, brings one entry up to
// date after it fired or was edited, and follows every change the store makes, as its first observer.
#pragma once

#include "foundation/reminders/DynamicLink.h"
#include "store/reminders/FiredAlertLog.h"
#include "store/reminders/RemindDBObserver.h"
#include "store/reminders/ReminderRows.h"
#include "store/reminders/TodayAlertIndex.h"
#include "store/reminders/TodayListMaintenance.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace almanest {

// The today test: the reminder is outside the recycle bin and its next alert falls on the day of `now`, or
// it needs confirmation or has a remind-later moment pending and its alert lies on an earlier day. Enabled is
// not tested: the main loop skips disabled entries.
bool BelongsInTodayList(const TScheduleInfo& info, TDateTime now);

class TTodayListKeeper : public IRemindDBObserver {
public:
    // About a frame's worth of rows for the encrypted store.
    static constexpr std::size_t kDefaultSliceRows = 256;

    TTodayListKeeper(TlkDynamicLink& list, TReminderRows& reminders) : list_(list), reminders_(reminders) {}

    // Rebuilds the list for the day of `now` (0 = the current moment) from the rows that alert before the
    // day is over (the others cannot change or belong to it), counting from the start of its second so that
    // an occurrence at that very second is kept. Reminders that neither need
    // confirmation nor have a remind-later moment pending get their triggers recomputed; the changed rows are
    // stored in one transaction. Errors of reading propagate; a failed store keeps the records as unsaved
    // changes (see below).
    void RefreshToday(TDateTime now);
    // Brings the entry at `index` up to date after it fired or was missed: a remind-later moment still ahead
    // is stored as it is, otherwise the triggers are recomputed and stored when they changed. The entry is
    // kept when it still belongs to today, else deleted. Nothing for an index outside the list.
    void RefreshTodayItem(int32_t index, TDateTime now);
    // The same for several entries of the list at once, each from its own base, with the changed rows
    // stored in one transaction and told to the observers as one batch. The rows of held alerts wait for
    // ActionsRun.
    void RefreshTodayEntries(const std::vector<TTodayEntryMove>& moves);
    // The actions of the reminder's held alert have run: its moved-on row is logged at once and stored with
    // the next slice. Nothing for a reminder without a held alert (a test run, or one the user has saved
    // since).
    void ActionsRun(int32_t id);
    // Opens the log of alerts whose actions ran, of the database file, and stores the logged rows first, so
    // that no alert whose actions ran fires again; the log goes once they are stored.
    void AttachFiredAlertLog(const std::filesystem::path& databaseFile);
    std::size_t HeldAlertCount() const { return held_.size(); }
    // Brings one reminder up to date after an edit, a switch, a remind-later choice or an import: its entry
    // is replaced and refreshed as above; a reminder not yet in the list is recomputed (unless it needs
    // confirmation or has a remind-later moment ahead), stored when changed, and added when due today.
    void RefreshTodaySpecial(const TScheduleInfo& info, TDateTime now);
    // Removes the first entry with this ID, if any.
    void RemoveFromToday(int32_t id);
    // Empties the list.
    void ClearToday();
    // The enabled entries whose alert lies in or before the second, by second, then in list order.
    std::vector<RScheduleInfo*> EntriesAlertingBy(int64_t lastSecond) const
    {
        return alerts_.AlertingBy(lastSecond);
    }

    // True while RefreshToday runs.
    bool RefreshingToday() const { return refreshingToday_; }

    // A record this keeper could not store stays an unsaved change: today's list and the rebuilds go on with
    // it, RetryUnsavedChanges writes them again, and a save of the same reminder by the user replaces it.
    // The handler hears the first failure of a run of failures (with the engine's message), not each one.
    void SetWriteFailureHandler(std::function<void(const std::string&)> handler)
    {
        writeFailed_ = std::move(handler);
    }
    // Stores every unsaved change in one transaction; true when none is left.
    bool RetryUnsavedChanges();

    // An operation that moves on more rows than a slice (a large day change or a first tick that fires
    // thousands of entries) changes the list at once but stores its rows later, a slice per call of
    // StorePendingSlice, so that the window is never held for long. Until then the rows are unsaved changes:
    // the list, the rebuilds and CurrentRecord go on with them, a save of the same reminder by the user
    // replaces them, and closing the database stores the rest. The handler hears that slices are waiting.
    void SetPendingStoreHandler(std::function<void()> handler) { pendingStore_ = std::move(handler); }
    void SetSliceRows(std::size_t rows) { sliceRows_ = std::max<std::size_t>(rows, 1); }
    // Stores the next slice of waiting rows in one transaction; true while more wait. A failed write ends the
    // slices: the rows wait for RetryUnsavedChanges as any unsaved change does.
    bool StorePendingSlice();
    std::size_t UnsavedChangeCount() const { return unsaved_.size(); }
    // The reminder as the running program knows it: its entry in today's list, its unsaved change, or its
    // row. Nothing when it no longer exists. Errors of reading other than a missing row propagate.
    std::optional<TScheduleInfo> CurrentRecord(int32_t id);
    // The session is closing: until ForgetUnsavedChanges, the rows this keeper would store (the remind-later
    // of each pop-up as it closes) are kept as unsaved changes instead, for the close of the database to
    // store them all in one transaction rather than with a commit each.
    void KeepChangesUntilClose() { keepingUntilClose_ = true; }
    // Forgets the unsaved changes and the held alerts, for the close of the database: the alerts whose
    // actions had not run are left to the next open.
    void ForgetUnsavedChanges()
    {
        unsaved_.clear();
        held_.clear();
        firedLog_.Detach();
        failing_ = false;
        keepingUntilClose_ = false;
    }

    // The list follows every row the store writes, as written: a saved reminder replaces its entry, joins the
    // list or leaves it by the today test at the current moment; deleted reminders leave it. Triggers are
    // recomputed only by the refresh calls above.
    void RemindersSaved(const std::vector<TScheduleInfo>& infos) override;
    void RemindersDeleted(const std::vector<int32_t>& ids) override;
    void RecycleBinChanged(bool) override {}
    void GroupsChanged() override {}

private:
    // Stores `info` over its row; false when the row has vanished. A failed write keeps the record as an
    // unsaved change and counts as stored, as does a record kept for the close. The store's notification of
    // it is ours.
    bool Store(TScheduleInfo& info);
    // Stores the records in one transaction; the IDs of rows that have vanished are returned. A failed
    // write keeps them all as unsaved changes, and so does a closing session (nothing counts as vanished).
    std::vector<int32_t> StoreAll(const std::vector<TScheduleInfo*>& infos);
    // Stores the records now, or keeps them for the slices when they are more than one slice; the IDs of
    // rows that have vanished are returned (none for rows kept for later).
    std::vector<int32_t> StoreNowOrLater(const std::vector<TScheduleInfo*>& infos);
    // Keeps the records as unsaved changes for the slices and asks for them.
    void StoreLater(const std::vector<TScheduleInfo*>& infos);
    // The log of fired alerts goes once nothing unsaved is left.
    void ForgetStoredStarts();
    void Hold(const TScheduleInfo& info);
    // A reminder the user stored or deleted leaves its held alert and its logged start behind.
    void Release(int32_t id);
    void KeepUnsaved(const std::vector<TScheduleInfo*>& infos, const std::exception& error);
    void KeepUntilClose(const std::vector<TScheduleInfo*>& infos);
    void MarkSaved(int32_t id);
    void OverlayUnsaved(std::vector<TScheduleInfo>& rows);
    void FollowSaved(const TScheduleInfo& info, TDateTime now);

    // Today's list by reminder ID and by alert. Every change of the list goes through these, so that the
    // indexes and the list agree; an entry keeps its ID while it is in the list.
    RScheduleInfo* Find(int32_t id) const;
    void Append(const TScheduleInfo& info);
    void Replace(RScheduleInfo* entry, const TScheduleInfo& info);
    void Remove(RScheduleInfo* entry);

    TlkDynamicLink& list_;
    std::unordered_map<int32_t, RScheduleInfo*> byId_;
    TodayAlertIndex alerts_;
    TReminderRows& reminders_;
    bool storing_ = false;
    bool refreshingToday_ = false;
    bool keepingUntilClose_ = false;
    std::map<int32_t, TScheduleInfo> unsaved_;
    // Fired reminders whose actions have not run, moved on in the list but not stored.
    std::map<int32_t, TScheduleInfo> held_;
    TFiredAlertLog firedLog_;
    bool failing_ = false;
    std::size_t sliceRows_ = kDefaultSliceRows;
    std::function<void()> pendingStore_;
    std::function<void(const std::string&)> writeFailed_;
};

} // namespace almanest
