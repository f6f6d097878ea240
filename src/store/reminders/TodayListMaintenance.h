// Today's list of due reminders together with the operations that keep it in step with the database, as
// the main loop uses them.
#pragma once

#include "foundation/calendar/DateTime.h"
#include "foundation/reminders/DynamicLink.h"

#include <cstdint>
#include <vector>

namespace almanest {

// An entry of today's list to bring up to date, counting occurrences from `base`; or, for an entry that has
// just alerted at `base`, moving it on to the alert after that one. The row of an alert `held` is stored only
// once its actions have run: until then the alert counts as not fired for the store, so that an end of the
// program before then leaves it to the next start like an alert missed while the program was down.
struct TTodayEntryMove {
    RScheduleInfo* entry = nullptr;
    TDateTime base = 0;
    bool alerted = false;
    bool held = false;
};

class ITodayListMaintenance {
public:
    virtual ~ITodayListMaintenance() = default;

    virtual TlkDynamicLink& TodayList() = 0;
    // The enabled entries whose alert lies in or before the second, by second, then in list order.
    virtual std::vector<RScheduleInfo*> EntriesAlertingBy(int64_t lastSecond) = 0;
    // Rebuilds today's list from the database for the day of `moment`, counting occurrences from `moment`.
    virtual void RefreshToday(TDateTime moment) = 0;
    // Recomputes the next trigger of each entry from its base, stores the changed reminders in one
    // transaction, and keeps each entry in its place or removes it from the list. It adds no entry.
    virtual void RefreshTodayEntries(const std::vector<TTodayEntryMove>& moves) = 0;
    // Writes again the reminders whose moving on could not be stored.
    virtual void RetryUnsavedChanges() = 0;
};

} // namespace almanest
