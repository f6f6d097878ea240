// Keeps today's list of due reminders in step with the reminder table: rebuilds it, brings one entry up to
// date after it fired or was edited, and follows every change the store makes, as its first observer.
#pragma once

#include "foundation/reminders/DynamicLink.h"
#include "store/reminders/RemindDBObserver.h"
#include "store/reminders/ReminderRows.h"

#include <cstdint>
#include <vector>

namespace almanest {

// The today test: the reminder is outside the recycle bin and its next alert falls on the day of `now`, or
// it needs confirmation and its alert lies on an earlier day. Enabled is not tested: the main loop skips
// disabled entries.
bool BelongsInTodayList(const TScheduleInfo& info, TDateTime now);

class TTodayListKeeper : public IRemindDBObserver {
public:
    TTodayListKeeper(TlkDynamicLink& list, TReminderRows& reminders) : list_(list), reminders_(reminders) {}

    // Rebuilds the list from every row (`now` 0 = the current moment). Reminders that do not need
    // confirmation get their triggers recomputed; the changed rows are stored in one transaction. Errors of
    // reading propagate; when storing fails the list is still built and the error propagates.
    void RefreshToday(TDateTime now);
    // Brings the entry at `index` up to date after it fired or was missed: a remind-later moment still ahead
    // is stored as it is, otherwise the triggers are recomputed and stored when they changed. The entry is
    // kept when it still belongs to today, else deleted. Nothing for an index outside the list.
    void RefreshTodayItem(int32_t index, TDateTime now);
    // Brings one reminder up to date after an edit, a switch, a remind-later choice or an import: its entry
    // is replaced and refreshed as above; a reminder not yet in the list is recomputed (unless it needs
    // confirmation or has a remind-later moment ahead), stored when changed, and added when due today.
    void RefreshTodaySpecial(const TScheduleInfo& info, TDateTime now);
    // Removes the first entry with this ID, if any.
    void RemoveFromToday(int32_t id);

    // True while RefreshToday runs.
    bool RefreshingToday() const { return refreshingToday_; }

    // The list follows every row the store writes, as written: a saved reminder replaces its entry, joins the
    // list or leaves it by the today test at the current moment; deleted reminders leave it. Triggers are
    // recomputed only by the refresh calls above.
    void ReminderSaved(const TScheduleInfo& info) override;
    void RemindersDeleted(const std::vector<int32_t>& ids) override;
    void RecycleBinChanged(bool) override {}
    void GroupsChanged() override {}

private:
    // Stores `info` over its row; false when the row has vanished. The store's notification of it is ours.
    bool Store(TScheduleInfo& info);
    int32_t IndexOf(int32_t id) const;
    void Append(const TScheduleInfo& info);

    TlkDynamicLink& list_;
    TReminderRows& reminders_;
    bool storing_ = false;
    bool refreshingToday_ = false;
};

} // namespace almanest
